// A menu of commands that opens where it is asked for, as a desktop context
// menu does: the first item takes the focus; the arrow keys, Home and End
// move it (disabled items are passed over as the focus moves, as screen
// readers expect to find them, but do nothing); Enter, Space or a click runs
// an item; Escape, Tab, a click elsewhere or the page losing the focus close
// it. Whatever had the focus before it opened gets it back when it closes by
// a key, or after an item's command unless the command has put the focus
// elsewhere (a dialog it opens). Each command is given that element.
'use strict';

class PopupMenu {
  // Element: a [role=menu] element, hidden, whose [role=menuitem] children
  // are its items. Commands: each item's id to the function it runs.
  constructor(element, commands) {
    this.element = element;
    this.commands = commands;
    this.items = [...element.querySelectorAll('[role="menuitem"]')];
    this.opener = null;

    element.addEventListener('keydown', (event) => this.onKey(event));
    element.addEventListener('click', (event) => {
      const item = event.target.closest('[role="menuitem"]');
      if (item) this.run(item);
    });
    // The item under the mouse is the one Enter would run.
    element.addEventListener('pointermove', (event) => {
      const item = event.target.closest('[role="menuitem"]');
      if (item && event.pointerType === 'mouse' && document.activeElement !== item) item.focus();
    });
    // A right click on the menu opens no other menu.
    element.addEventListener('contextmenu', (event) => event.preventDefault());
    element.addEventListener('focusout', (event) => {
      if (!element.contains(event.relatedTarget)) this.close(false);
    });
    document.addEventListener(
      'pointerdown',
      (event) => {
        if (!element.contains(event.target)) this.close(false);
      },
      true,
    );
    window.addEventListener('blur', () => this.close(false));
  }

  get isOpen() {
    return !this.element.hidden;
  }

  // Enables or disables an item by its id.
  enable(id, enabled) {
    const item = this.items.find((i) => i.id === id);
    if (enabled) item.removeAttribute('aria-disabled');
    else item.setAttribute('aria-disabled', 'true');
  }

  // Opens the menu with its top-left corner at (x, y) in the viewport's CSS
  // pixels, moved in where it would run off the viewport.
  open(x, y) {
    const opener = document.activeElement;
    this.opener = opener && opener !== document.body ? opener : null;
    const menu = this.element;
    menu.style.left = '0px';
    menu.style.top = '0px';
    menu.hidden = false;
    const { width, height } = menu.getBoundingClientRect();
    const room = document.documentElement;
    menu.style.left = `${Math.max(0, Math.min(x, room.clientWidth - width))}px`;
    menu.style.top = `${Math.max(0, Math.min(y, room.clientHeight - height))}px`;
    this.items[0].focus();
  }

  // Closes the menu; Restore: the focus goes back to where it was.
  close(restore) {
    if (!this.isOpen) return;
    this.element.hidden = true;
    const opener = this.opener;
    this.opener = null;
    if (restore && opener?.isConnected) opener.focus();
  }

  run(item) {
    if (item.getAttribute('aria-disabled') === 'true') return;
    const opener = this.opener;
    this.close(false);
    this.commands[item.id](opener);
    const focused = document.activeElement;
    if ((focused === document.body || this.element.contains(focused)) && opener?.isConnected) opener.focus();
  }

  onKey(event) {
    const at = this.items.indexOf(document.activeElement);
    const focus = (i) => this.items[(i + this.items.length) % this.items.length].focus();
    switch (event.key) {
      case 'ArrowDown':
        focus(at + 1);
        break;
      case 'ArrowUp':
        focus(at < 0 ? -1 : at - 1);
        break;
      case 'Home':
        focus(0);
        break;
      case 'End':
        focus(-1);
        break;
      case 'Enter':
      case ' ':
        if (at >= 0) this.run(this.items[at]);
        break;
      case 'Escape':
        this.close(true);
        break;
      case 'Tab':
        // Back to where the menu was opened from, and on from there.
        this.close(true);
        return;
      default:
        return;
    }
    event.preventDefault();
    event.stopPropagation();
  }
}
