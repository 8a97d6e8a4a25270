// The page and its script.  Everything the page needs comes from here: no
// file of it is loaded from anywhere else.
#include "WebServer.h"

// The script looks elements up by the ids here, so an id can't be renamed on one side alone. Each
// data-key letter is posted as it stands to /key, and each data-fault word to /fault. The
// garbage-reads button has an id and no data-fault, because it toggles and has its own click
// handler; with a data-fault it would also be caught by the loop over the others. The li classes
// in the style are the kinds of the traffic records. The script tag comes last in the body since
// the script fetches its elements as soon as it runs.
const char kUnitPageHtml[] = R"HTML(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Marlune unit</title>
<style>
  body { font-family: sans-serif; margin: 12px; background: #f2f2f0; color: #222; font-size: 14px; }
  main { display: flex; gap: 20px; align-items: flex-start; }
  h3 { margin: 10px 0 4px; font-size: 15px; }
  #panel { display: block; width: 640px; height: 480px; image-rendering: pixelated;
           background: #000; border: 6px solid #333; border-radius: 4px; }
  #panel.x1 { width: 320px; height: 240px; }
  .bar { margin: 6px 0; display: flex; gap: 8px; align-items: center; flex-wrap: wrap; }
  .row { display: flex; gap: 20px; align-items: flex-start; }
  #keypad { display: grid; grid-template-columns: repeat(3, 64px); gap: 6px; }
  #keypad button { height: 44px; font-size: 15px; border-radius: 8px; border: 1px solid #555;
                   background: #e4e4e0; }
  #keypad button.arrow { font-size: 20px; }
  #keypad button[data-key="o"] { background: #cfe3cf; font-weight: bold; }
  #keypad button:active { background: #bbb; }
  #keymap { border-collapse: collapse; font-size: 12px; }
  #keymap td { padding: 1px 6px; } #keymap kbd { background: #fff; border: 1px solid #aaa;
               border-radius: 3px; padding: 0 4px; font-family: monospace; }
  table.state { border-collapse: collapse; }
  table.state td { padding: 1px 8px 1px 0; vertical-align: top; }
  table.state td:first-child { color: #555; white-space: nowrap; }
  .up { color: #1a7f2a; } .down { color: #b3261e; }
  .kind { color: #555; font-style: italic; }
  #faults button, #service-bar button { margin: 2px 4px 2px 0; }
  #faults button.on { background: #f4c7c3; }
  #meter input { width: 3.5em; }
  #meter td { white-space: nowrap; }
  #traffic-bar { display: flex; gap: 8px; align-items: center; margin-bottom: 4px; }
  #filter { flex: 1; }
  #traffic { list-style: none; padding: 0; margin: 0; font-family: monospace; font-size: 12px;
             height: 600px; width: 540px; overflow-y: auto; background: #fff; border: 1px solid #ccc; }
  #traffic li { padding: 1px 6px; white-space: pre-wrap; overflow-wrap: anywhere; }
  #traffic li.command { background: #fff2c4; font-weight: bold; }
  #traffic li.command::before { content: "display \2192 "; color: #8a5a00; }
  #traffic li.sent::before { content: "service \2192 "; color: #777; }
  #traffic li.key { background: #d6e6ff; font-weight: bold; color: #0b3d91; }
  #traffic li.link { background: #dff3df; font-weight: bold; }
  #traffic li.link.lost { background: #f9d6d3; color: #8c1d18; }
  #traffic li.display { color: #555; font-style: italic; }
  #traffic li.display::before { content: "display says: "; }
  #traffic li.service { color: #5b2c83; font-weight: bold; }
  #traffic time { color: #777; margin-right: 6px; font-style: normal; font-weight: normal; }
</style>
</head>
<body>
<main>
  <section>
    <img id="panel" alt="the unit's panel" width="320" height="240" data-frame="0">
    <div class="bar">
      <button id="zoom" type="button">&times;1</button>
      <button id="save" type="button" disabled>Save PNG</button>
      <button id="record" type="button">Download recording</button>
      <span id="waiting">waiting for the first picture&hellip;</span>
    </div>
    <div class="row">
      <div>
        <h3>The unit's keys</h3>
        <div id="keypad" aria-label="the unit's keys">
          <button type="button" data-key="h" aria-label="Home">Home</button>
          <button type="button" data-key="u" aria-label="Up" class="arrow">&#9650;</button>
          <button type="button" data-key="b" aria-label="Back">Back</button>
          <button type="button" data-key="l" aria-label="Left" class="arrow">&#9664;</button>
          <button type="button" data-key="o" aria-label="OK">OK</button>
          <button type="button" data-key="r" aria-label="Right" class="arrow">&#9654;</button>
          <span></span>
          <button type="button" data-key="d" aria-label="Down" class="arrow">&#9660;</button>
          <span></span>
        </div>
      </div>
      <div>
        <h3>Keyboard</h3>
        <table id="keymap">
          <tr><td><kbd>&uarr;</kbd> <kbd>&darr;</kbd> <kbd>&larr;</kbd> <kbd>&rarr;</kbd></td><td>arrows</td></tr>
          <tr><td><kbd>Enter</kbd></td><td>OK</td></tr>
          <tr><td><kbd>Backspace</kbd> <kbd>Esc</kbd></td><td>Back</td></tr>
          <tr><td><kbd>Home</kbd></td><td>Home</td></tr>
        </table>
      </div>
    </div>
    <div class="row">
      <div>
        <h3>What is shown</h3>
        <table class="state">
          <tr><td>shown page</td><td id="shown">&ndash;</td></tr>
          <tr><td>page kind</td><td id="kind">&ndash;</td></tr>
          <tr><td>edit mode</td><td id="edit">&ndash;</td></tr>
          <tr><td>navigation</td><td id="nav">&ndash;</td></tr>
          <tr><td>@current_screen sent</td><td id="nav-sent">&ndash;</td></tr>
          <tr><td>pages active</td><td id="pages">&ndash;</td></tr>
          <tr><td>frame rate</td><td id="fps">&ndash;</td></tr>
          <tr><td>pictures</td><td id="frames">0</td></tr>
        </table>
      </div>
      <div>
        <h3>Link and service</h3>
        <table class="state">
          <tr><td>link</td><td id="link" class="down">down</td></tr>
          <tr><td>service</td><td id="service">&ndash;</td></tr>
          <tr><td>restarts</td><td id="restarts">0</td></tr>
        </table>
        <div id="service-bar"><button id="restart" type="button">Restart service</button></div>
        <h3>Bus meter</h3>
        <table class="state" id="meter">
          <tr><td>bus bytes/s</td><td id="bus-bytes">&ndash;</td></tr>
          <tr><td>pin operations/s</td><td id="pin-ops">&ndash;</td></tr>
          <tr><td>frames sent/s</td><td id="frames-sent">&ndash;</td></tr>
          <tr><td>board CPU (est.)</td><td id="cpu">&ndash;</td></tr>
          <tr id="op-cost-row" title="The board CPU share is pin operations/s &times; the cost of one. That cost is an assumption, not a measurement: a sysfs GPIO write (a system call) on a small ARM board, taken as a few &micro;s. Type your board's own figure.">
            <td>cost of a pin op</td><td><input id="op-cost" type="number" min="0.01" step="0.1" aria-label="cost of one pin operation in microseconds, assumed"> &micro;s, assumed</td></tr>
        </table>
      </div>
    </div>
  </section>
  <section>
    <h3>Link traffic (newest first)</h3>
    <div id="traffic-bar">
      <button id="pause" type="button">Pause</button>
      <input id="filter" type="search" placeholder="filter, e.g. @pos or key" aria-label="filter the traffic">
      <span id="traffic-count">0 lines</span>
    </div>
    <ol id="traffic"></ol>
    <h3>Faults</h3>
    <div id="faults">
      <button type="button" data-fault="drop">Drop the link</button>
      <button type="button" data-fault="garbage">Garbage burst</button>
      <button type="button" data-fault="flood">Flood (500 lines/s, 3 s)</button>
      <button type="button" data-fault="coproc">Co-processor fault</button>
      <button type="button" id="garbage-reads">Garbage reads: off</button>
      <span id="fault-result"></span>
    </div>
  </section>
</main>
<script src="/app.js"></script>
</body>
</html>
)HTML";

// Events from /events drive the page; clicks and keys only post. Opening the stream empties
// history first, or the replayed traffic would show twice after a reconnect. While paused,
// addTraffic still stores lines and counts them in unseen, and redraw rebuilds the list on resume.
// The filter searches the 20000 kept lines, not just the 1500 listed. Key presses in an input are
// left alone, so Backspace there edits text. CPU share is operations per second times
// microseconds, over 1e4 for percent: 50000 at 3 µs is 150000 µs in each second, so 15 %. A null
// rate shows as a dash.
const char kUnitPageScript[] = R"JS('use strict';
const panel = document.getElementById('panel');
const trafficList = document.getElementById('traffic');
const maxHistory = 20000; // lines kept for the filter and for pausing
const maxShown = 1500;    // lines in the list at once
const history = [];
let paused = false, unseen = 0, filter = '';
let pictures = 0;

function text(id, value) { document.getElementById(id).textContent = value; }

function post(path, body) {
  return fetch(path, { method: 'POST', body: body, headers: { 'Content-Type': 'text/plain' } });
}
function sendKey(key) { post('/key', key); }

const keyboard = { ArrowUp: 'u', ArrowDown: 'd', ArrowLeft: 'l', ArrowRight: 'r', Enter: 'o',
                   Backspace: 'b', Escape: 'b', Home: 'h' };
document.addEventListener('keydown', (e) => {
  const key = keyboard[e.key];
  if (!key || e.altKey || e.ctrlKey || e.metaKey) return;
  if (e.target instanceof HTMLInputElement) return; // typing in the filter
  e.preventDefault();
  sendKey(key);
});
for (const button of document.querySelectorAll('#keypad button')) {
  button.addEventListener('click', () => sendKey(button.dataset.key));
}

document.getElementById('zoom').addEventListener('click', (e) => {
  const small = panel.classList.toggle('x1');
  e.target.innerHTML = small ? '&times;2' : '&times;1';
});
document.getElementById('save').addEventListener('click', () => {
  const a = document.createElement('a');
  a.href = panel.src;
  a.download = 'panel-' + panel.dataset.frame + '.png';
  document.body.appendChild(a);
  a.click();
  a.remove();
});

document.getElementById('record').addEventListener('click', () => {
  const a = document.createElement('a');
  a.href = '/recording';
  a.download = 'unit-run-' + new Date().toISOString().replace(/[:.]/g, '-') + '.traffic';
  document.body.appendChild(a);
  a.click();
  a.remove();
});

// --- service and faults ---------------------------------------------------
async function answered(promise, what) {
  const res = await promise;
  text('fault-result', res.ok ? what : what + ' failed: ' + (await res.text()).trim());
}
document.getElementById('restart').addEventListener('click', (e) => {
  e.target.disabled = true;
  answered(post('/restart', ''), 'service restarted').finally(() => { e.target.disabled = false; });
});
for (const button of document.querySelectorAll('#faults button[data-fault]')) {
  button.addEventListener('click', () => answered(post('/fault', button.dataset.fault), button.textContent));
}
let garbageReads = false;
document.getElementById('garbage-reads').addEventListener('click', (e) => {
  garbageReads = !garbageReads;
  e.target.classList.toggle('on', garbageReads);
  e.target.textContent = 'Garbage reads: ' + (garbageReads ? 'on (2 \u2030)' : 'off');
  answered(post('/fault', garbageReads ? 'garbage-reads-on' : 'garbage-reads-off'), e.target.textContent);
});

// --- traffic ----------------------------------------------------------------
function seconds(ms) { return (ms / 1000).toFixed(3).padStart(9, ' '); }

function label(t) {
  if (t.kind === 'key')
    return (t.name ? 'key ' + t.name + ' (' + t.key + ')' : 'key ' + t.key + ' (activity only)') + '  ' + t.text;
  if (t.kind === 'link') return t.text === 'up' ? 'link up: the display connected' : 'link lost';
  return t.text;
}

function matches(t) {
  if (!filter) return true;
  return (t.kind + ' ' + label(t)).toLowerCase().includes(filter);
}

function itemOf(t) {
  const li = document.createElement('li');
  li.className = t.kind + (t.kind === 'link' && t.text !== 'up' ? ' lost' : '');
  const time = document.createElement('time');
  time.textContent = seconds(t.ms);
  li.append(time, label(t));
  return li;
}

function showCount() {
  text('traffic-count', history.length + ' lines' + (filter ? ', ' + trafficList.children.length + ' shown' : '') +
       (paused ? ', paused' + (unseen ? ' (' + unseen + ' new)' : '') : ''));
}

function redraw() {
  const items = [];
  for (let i = history.length - 1; i >= 0 && items.length < maxShown; --i)
    if (matches(history[i])) items.push(itemOf(history[i]));
  trafficList.replaceChildren(...items);
  showCount();
}

function addTraffic(t) {
  history.push(t);
  if (history.length > maxHistory) history.splice(0, history.length - maxHistory);
  const screen = /^@current_screen,(\d+)/.exec(t.text);
  if (t.kind === 'command' && screen) text('nav-sent', screen[1]);
  if (paused) { unseen++; showCount(); return; }
  if (matches(t)) {
    trafficList.prepend(itemOf(t));
    while (trafficList.children.length > maxShown) trafficList.lastElementChild.remove();
  }
  showCount();
}

document.getElementById('pause').addEventListener('click', (e) => {
  paused = !paused;
  e.target.textContent = paused ? 'Resume' : 'Pause';
  if (!paused) { unseen = 0; redraw(); } else showCount();
});
document.getElementById('filter').addEventListener('input', (e) => {
  filter = e.target.value.trim().toLowerCase();
  redraw();
});

// --- what is shown ------------------------------------------------------------
// The display names each page's role (its screen set); the overlay (the
// status bar) sits on every page and is left out of what is shown.
const kRoleWords = {status: 'status page', config: 'configuration page', saver: 'screen saver',
                    info: 'information page'};

function showPages(p) {
  const roles = p.roles || [];
  const main = p.pages.filter((_, i) => roles[i] !== 'overlay');
  const kinds = roles.filter((r) => r !== 'overlay').map((r) => kRoleWords[r] || r);
  const shown = p.splash ? ['splash picture ' + p.splash] : main;
  text('shown', shown.length ? shown.join(' over ') : 'nothing');
  text('kind', p.splash ? 'splash' : (kinds.length ? kinds.join(', ') : '\u2013'));
  text('edit', p.edit ? 'editing a field' : 'not editing');
  text('pages', p.pages.join(', '));
  const n = p.nav;
  if (!n) { text('nav', '\u2013'); return; }
  let where = n.saver >= 0 ? 'screen saver, phase ' + n.saver : 'menu entry ' + n.entry;
  if (n.config >= 0) where += ', configuration screen ' + n.config + ' open, field ' + n.focus;
  text('nav', where);
}

// --- bus meter ----------------------------------------------------------------
// The board's time for one pin operation, in µs. An assumption, not a
// measurement: on sysfs GPIO every operation is a write (or a seek and a
// read) of a value file, a system call taken to cost a few µs on a small
// ARM board. bench_bus_sysfs run on the board gives a lower bound (it
// writes plain files, cheaper than the kernel's GPIO files).
const kAssumedPinOpUs = 3;
document.getElementById('op-cost').value = kAssumedPinOpUs;
let lastMeter = null;
function showMeter() {
  const m = lastMeter;
  const figure = (v) => (v === null || v === undefined ? '\u2013' : Math.round(v).toLocaleString('en-US'));
  text('bus-bytes', figure(m && m.bus_bytes_per_s));
  text('pin-ops', figure(m && m.pin_ops_per_s));
  text('frames-sent', figure(m && m.frames_sent_per_s));
  const cost = Number(document.getElementById('op-cost').value);
  if (!m || m.pin_ops_per_s === null || !(cost > 0)) { text('cpu', '\u2013'); return; }
  // As rough as the cost it rests on: whole percent at most.
  const share = m.pin_ops_per_s * cost / 1e4;
  text('cpu', share === 0 ? '0 %' : share < 1 ? 'under 1 %' : 'about ' + Math.round(share) + ' %');
}
document.getElementById('op-cost').addEventListener('input', showMeter);

// --- events ---------------------------------------------------------------------
const events = new EventSource('/events');
// Every (re)connection starts with the recent traffic again.
events.addEventListener('open', () => { history.length = 0; unseen = 0; redraw(); });
events.addEventListener('frame', (e) => {
  const f = JSON.parse(e.data);
  panel.src = 'data:image/png;base64,' + f.png;
  panel.dataset.frame = f.n;
  text('frames', ++pictures);
  document.getElementById('save').disabled = false;
  document.getElementById('waiting').hidden = true;
});
events.addEventListener('pages', (e) => showPages(JSON.parse(e.data)));
events.addEventListener('rate', (e) => { text('fps', JSON.parse(e.data).fps.toFixed(1) + ' frames/s'); });
events.addEventListener('meter', (e) => { lastMeter = JSON.parse(e.data); showMeter(); });
events.addEventListener('service', (e) => {
  const s = JSON.parse(e.data);
  text('service', s.state);
  text('restarts', s.restarts);
});
events.addEventListener('link', (e) => {
  const up = JSON.parse(e.data).up;
  const link = document.getElementById('link');
  link.textContent = up ? 'up' : 'down';
  link.className = up ? 'up' : 'down';
});
events.addEventListener('traffic', (e) => addTraffic(JSON.parse(e.data)));
events.addEventListener('error', () => {
  const link = document.getElementById('link');
  link.textContent = 'page lost its server';
  link.className = 'down';
});
)JS";
