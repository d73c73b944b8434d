// The page's settings: the display the address asks for (?adapter=NAME&rows=N), checked against
// the menus' own tables; the clock (?clock=virtual runs delays at once, as headless runs do, for
// tests and tools); and the sound choice, kept in this browser. Text from the address is shown
// cut and escaped, never put into a menu.
'use strict';

var Module = {};  // the program's module object (quorvantix-web.js takes it up when it loads)
var qx = {};      // the page's parts, each in a file of its own

(function () {
  const $ = (id) => document.getElementById(id);
  const LONGEST_SHOWN = 40;  // characters of a value shown in a message
  // Control, format and direction characters, shown as \u{...}: a value from the address must
  // not reorder, hide or break the text around it.
  const UNSEEN = /[\u0000-\u001F\u007F-\u009F\u00AD\u061C\u115F\u1160\u17B4\u17B5\u180E\u200B-\u200F\u2028-\u202E\u2060-\u206F\u3164\uFE00-\uFE0F\uFEFF\uFFF0-\uFFFB]/gu;

  // Text from outside, for a message: escaped, and cut after `longest` characters.
  function escaped(value, longest) {
    const chars = [...value];
    const text = chars.slice(0, longest).join('')
      .replace(UNSEEN, (c) => '\\u{' + c.codePointAt(0).toString(16).toUpperCase() + '}');
    return text + (chars.length > longest ? '… (' + chars.length + ' characters)' : '');
  }
  // A value from the address, quoted, for a message.
  function shown(value) {
    const chars = [...value];
    const rest = chars.length > LONGEST_SHOWN ? '… (' + chars.length + ' characters)' : '';
    return '“' + escaped(chars.slice(0, LONGEST_SHOWN).join(''), LONGEST_SHOWN) + '”' + rest;
  }

  // The menu's value for `text` (a value or a label, in any case), or null.
  function menuValue(select, text) {
    const wanted = text.toLowerCase();
    const found = [...select.options].find(
      (o) => o.value.toLowerCase() === wanted || o.text.toLowerCase() === wanted);
    return found ? found.value : null;
  }

  // One setting from the address: its value (the menu's first when absent or bad) and the
  // fault, if any.
  function fromAddress(params, name, select, what) {
    const text = params.get(name);
    const first = select.options[0].value;
    if (text === null) return { value: first, fault: null };
    const value = menuValue(select, text);
    if (value !== null) return { value, fault: null };
    const choices = [...select.options].map((o) => o.value);
    const list = choices.slice(0, -1).join(', ') + ' or ' + choices[choices.length - 1];
    return { value: first, fault: what + ' ' + shown(text) + ' is not one of ' + list + '.' };
  }

  const params = new URLSearchParams(location.search);
  const adapter = fromAddress(params, 'adapter', $('adapter'), 'The adapter');
  const rows = fromAddress(params, 'rows', $('rows'), 'The number of rows');
  const clock = params.get('clock');
  const clockFault = clock === null || clock === 'virtual' || clock === 'real' ? null
    : 'The clock ' + shown(clock) + ' is not virtual or real.';
  $('adapter').value = adapter.value;
  $('rows').value = rows.value;

  function storedSound() {
    try {
      return localStorage.getItem('quorvantix.sound') !== 'off';
    } catch (e) {
      return true;  // storage refused (a private window): the sound is on
    }
  }

  qx.settings = {
    adapter: adapter.value,
    rows: rows.value,
    virtualClock: clock === 'virtual',
    faults: [adapter.fault, rows.fault, clockFault].filter((f) => f !== null),
    sound: storedSound(),
  };
  qx.escaped = escaped;

  qx.keepSound = function (on) {
    qx.settings.sound = on;
    try {
      localStorage.setItem('quorvantix.sound', on ? 'on' : 'off');
    } catch (e) {
      // not kept past this page: nothing else is lost
    }
  };

  // The page again with the display `changes` ({adapter, rows}; null removes one, so that the
  // default applies). The clock stays as it is; a link's keys are not typed again (the
  // browser's Back goes back to the link).
  qx.restartWith = function (changes) {
    const next = new URLSearchParams(location.search);
    for (const [name, value] of Object.entries(changes)) {
      if (value === null) next.delete(name);
      else next.set(name, value);
    }
    if (clockFault) next.delete('clock');
    const search = next.toString();
    if ('?' + search === location.search || (search === '' && location.search === '')) {
      if (location.hash) history.pushState(null, '', location.href.replace(/#.*$/, ''));
      location.reload();
    } else {
      location.href = location.pathname + (search ? '?' + search : '');
    }
  };
})();
