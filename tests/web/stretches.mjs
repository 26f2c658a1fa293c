// The program's worker's side of its helpers (web/site/stretches.js), with
// workers that only record what they are sent: an answer reaches the press
// it was made for and no other, a helper that fails leaves its stretches to
// the press, and every helper gets the compiled module before anything else.
//
//   node tests/web/stretches.mjs

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import vm from 'node:vm';

const siteFile = (name) => readFileSync(new URL(`../../web/site/${name}`, import.meta.url), 'utf8');

// A fresh Stretches of Count helpers, and the workers it started.
function hire(count) {
  const workers = [];
  class RecordingWorker {
    constructor(url) {
      this.url = url;
      this.sent = [];
      this.ended = false;
      workers.push(this);
    }
    postMessage(message) {
      this.sent.push(message);
    }
    terminate() {
      this.ended = true;
    }
  }
  const context = vm.createContext({ Worker: RecordingWorker, console });
  vm.runInContext(
    `${siteFile('messages.js')}\n${siteFile('stretches.js')}\nglobalThis.exported = { Stretches, Messages };`,
    context,
  );
  const { Stretches, Messages } = context.exported;
  return { stretches: new Stretches(count, 'the module'), workers, Messages };
}

// Stretch K as a helper answers it for press Press.
const answer = (Messages, press, k, count) => ({
  data: { type: Messages.Made, press, k, count, deviates: new ArrayBuffer(16), ends: new ArrayBuffer(16) },
});

// What Take hands over for stretch K: undefined while it waits.
function take(stretches, k) {
  const got = { answer: undefined };
  stretches.take(k, (a) => {
    got.answer = a;
  });
  return got;
}

test('every helper is handed the compiled module first', () => {
  const { stretches, workers, Messages } = hire(2);
  assert.ok(stretches.open(1, 100000, 2));
  assert.equal(workers.length, 2);
  for (const worker of workers) {
    assert.equal(worker.url, 'helper.js');
    assert.deepEqual({ ...worker.sent[0] }, { type: Messages.Code, wasm: 'the module' });
    assert.equal(worker.sent[1].type, Messages.Stretch);
  }
});

test("an answer late for an ended press is not taken for the next press's", () => {
  const { stretches, workers, Messages } = hire(1);
  const [helper] = workers;
  assert.ok(stretches.open(7, 100000, 1));
  stretches.close();
  assert.equal(helper.sent.at(-1).type, Messages.Drop, 'the ended press is dropped');
  assert.ok(stretches.open(7, 100000, 1));

  helper.onmessage(answer(Messages, 1, 0, 5));
  const first = take(stretches, 0);
  assert.equal(first.answer, undefined, "press 1's stretch 0 was handed to press 2");
  helper.onmessage(answer(Messages, 2, 0, 3));
  assert.equal(first.answer?.count, 3);
});

test('a helper that fails is let go, and its stretches are left to the press', () => {
  const { stretches, workers, Messages } = hire(1);
  const [helper] = workers;
  assert.ok(stretches.open(7, 100000, 1));
  const waiting = take(stretches, 0);
  helper.onerror({ preventDefault() {} });
  assert.ok(helper.ended);
  assert.equal(waiting.answer?.count, -1);
  assert.equal(take(stretches, 1).answer?.count, -1);
  // With no helper left, the next press makes its sample alone.
  stretches.close();
  assert.equal(stretches.open(7, 100000, 1), false);
  assert.equal(helper.sent.filter((m) => m.type === Messages.Drop).length, 0, 'a gone helper was sent more');
});
