// The program's helper workers (helper.js) as its module sees them
// (Module.stretches, web/WebStretches.cpp): a press that wants its sample
// made by helpers opens the stretches of its stream, takes them one by one
// in order and releases each once used; the helpers make them ahead of it,
// a few each, so that none waits for the press's answers.
//
// Every request and answer carries the press's number: an answer for a
// press that has ended is dropped, and a press that ends has the helpers
// drop what they have not begun. A helper that fails is let go; the press
// then makes the stretches it was to make itself, which gives the same
// sample.
//
// The buffers an answer brings go back to the helpers with later requests,
// to be filled again: a press of many stretches allocates a few buffers per
// helper, not two a stretch.
'use strict';

// Stretches asked of one helper at a time: one being made, the others
// waiting in its queue, so that it goes on while its last answer travels.
const SlotsPerHelper = 3;

class Stretches {
  // Count helpers (none: every press is made by the program's worker
  // alone, as it is where a worker cannot start workers of its own), each
  // running Wasm, the program's compiled module.
  constructor(count, wasm) {
    this.wasm = wasm;
    this.helpers = [];
    try {
      if (typeof Worker !== 'undefined') for (let i = 0; i < count; ++i) this.hire();
    } catch (error) {
      console.warn(`The press has ${this.helpers.length} helper workers: ${error}`);
    }
    this.press = 0; // the number of the last press that opened
    this.current = null; // that press while it runs
    this.spare = []; // buffers of answers used, { deviates, ends }
  }

  hire() {
    const helper = { worker: new Worker('helper.js'), asked: new Set(), gone: false };
    helper.worker.onmessage = (event) => this.made(helper, event.data);
    helper.worker.onerror = (event) => {
      event.preventDefault();
      this.lose(helper);
    };
    try {
      // A browser that cannot pass a compiled module to a worker has no
      // helpers, as one that cannot start them.
      helper.worker.postMessage({ type: Messages.Code, wasm: this.wasm });
    } catch (error) {
      helper.worker.terminate();
      throw error;
    }
    this.helpers.push(helper);
  }

  // A press of Needed deviates from the generator's state Seed wants up to
  // Helpers helpers: false when it has none.
  open(seed, needed, helpers) {
    const crew = this.helpers.slice(0, helpers).filter((helper) => !helper.gone);
    if (crew.length === 0) return false;
    this.press += 1;
    this.current = {
      press: this.press,
      seed,
      needed,
      used: 0, // deviates used in the stretches released
      next: 0, // the next stretch to ask for
      released: 0, // stretches released
      crew,
      stretches: new Map(), // asked for and not yet released: K -> { answer }
      waiting: null, // the press's Take: { k, then }
    };
    this.ask();
    return true;
  }

  // As many stretches as the helpers have room for, each capped at what is
  // still missing now: what the press has used so far came from earlier
  // stretches, so no cap can cut a deviate it needs.
  ask() {
    const p = this.current;
    while (p.next < p.released + p.crew.length * SlotsPerHelper) {
      let helper = null;
      for (const h of p.crew)
        if (!h.gone && h.asked.size < SlotsPerHelper && (helper === null || h.asked.size < helper.asked.size)) helper = h;
      if (helper === null) return;
      const k = p.next++;
      helper.asked.add(k);
      p.stretches.set(k, { answer: null, helper });
      const request = { type: Messages.Stretch, press: p.press, seed: p.seed, k, cap: p.needed - p.used };
      const buffers = this.spare.pop();
      if (buffers) Object.assign(request, buffers);
      helper.worker.postMessage(request, buffers ? [buffers.deviates, buffers.ends] : []);
    }
  }

  // An answer's buffers, once read, for a later request; as many as there
  // are requests under way at most.
  recycle(answer) {
    const limit = this.helpers.length * SlotsPerHelper;
    if (answer?.deviates && this.spare.length < limit)
      this.spare.push({ deviates: answer.deviates, ends: answer.ends });
  }

  // A helper's answer.
  made(helper, message) {
    const p = this.current;
    const stretch = p?.press === message.press ? p.stretches.get(message.k) : undefined;
    if (!stretch) {
      this.recycle(message);
      return;
    }
    helper.asked.delete(message.k);
    stretch.answer = message;
    if (p.waiting?.k === message.k) this.hand(message.k);
  }

  // Stretch K, to Then: the answer ({ count, deviates, ends }, count -1 when
  // the helper could not make it), or null when nobody is making it; its
  // buffers are read then, and taken back. Then is called at once when it
  // can be.
  take(k, then) {
    const p = this.current;
    const stretch = p?.stretches.get(k);
    if (!stretch) {
      then(null);
      return;
    }
    p.waiting = { k, then };
    if (stretch.answer) this.hand(k);
  }

  hand(k) {
    const p = this.current;
    const { then } = p.waiting;
    p.waiting = null;
    const { answer } = p.stretches.get(k);
    then(answer);
    this.recycle(answer);
  }

  release(k, used) {
    const p = this.current;
    p.used += used;
    p.stretches.delete(k);
    p.released = k + 1;
    this.ask();
  }

  // The press has ended: what the helpers still have of it is dropped.
  close() {
    const p = this.current;
    if (p === null) return;
    this.current = null;
    for (const helper of p.crew) {
      if (helper.asked.size > 0 && !helper.gone)
        helper.worker.postMessage({ type: Messages.Drop, press: p.press });
      helper.asked.clear();
    }
  }

  // A helper that failed: the press makes what it was asked for.
  lose(helper) {
    helper.gone = true;
    helper.worker.terminate();
    const p = this.current;
    if (p === null) return;
    for (const k of helper.asked) {
      const stretch = p.stretches.get(k);
      if (stretch) stretch.answer = { count: -1 };
      if (p.waiting?.k === k) this.hand(k);
    }
    helper.asked.clear();
  }
}
