// The page and its script.  Everything the page needs comes from here: no
// file of it is loaded from anywhere else.
#include "WebServer.h"

const char kUnitPageHtml[] = R"HTML(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Marlune unit</title>
<style>
  body { font-family: sans-serif; margin: 16px; background: #f2f2f0; color: #222; }
  main { display: flex; gap: 24px; align-items: flex-start; }
  #panel { display: block; width: 640px; height: 480px; image-rendering: pixelated;
           background: #000; border: 6px solid #333; border-radius: 4px; }
  #panel.x1 { width: 320px; height: 240px; }
  .bar { margin: 8px 0; display: flex; gap: 8px; align-items: center; flex-wrap: wrap; }
  #keypad { display: grid; grid-template-columns: repeat(3, 56px); gap: 8px; margin-top: 12px; }
  #keypad button { height: 48px; font-size: 18px; }
  .controls { display: flex; gap: 24px; align-items: flex-start; }
  #state { border-collapse: collapse; margin-top: 12px; }
  #state td { padding: 2px 8px; }
  #link.up { color: #1a7f2a; } #link.down { color: #b3261e; }
  #traffic { list-style: none; padding: 0; margin: 0; font-family: monospace; font-size: 12px;
             height: 560px; width: 460px; overflow-y: auto; background: #fff; border: 1px solid #ccc; }
  #traffic li { padding: 1px 6px; white-space: pre; }
  #traffic li.command { background: #fff2c4; font-weight: bold; }
  #traffic li.command::before { content: "display \2192 "; color: #8a5a00; }
  #traffic li.sent::before { content: "service \2192 "; color: #777; }
  #traffic time { color: #777; margin-right: 6px; }
</style>
</head>
<body>
<main>
  <section>
    <img id="panel" alt="the unit's panel" width="320" height="240" data-frame="0">
    <div class="bar">
      <button id="zoom" type="button">&times;1</button>
      <button id="save" type="button" disabled>Save PNG</button>
      <span id="waiting">waiting for the first picture&hellip;</span>
    </div>
    <div class="controls">
    <div id="keypad" aria-label="the unit's keys">
      <button type="button" data-key="h" title="Home">h</button>
      <button type="button" data-key="u" title="Up arrow">u</button>
      <button type="button" data-key="b" title="Backspace or Escape">b</button>
      <button type="button" data-key="l" title="Left arrow">l</button>
      <button type="button" data-key="o" title="Enter">o</button>
      <button type="button" data-key="r" title="Right arrow">r</button>
      <span></span>
      <button type="button" data-key="d" title="Down arrow">d</button>
      <span></span>
    </div>
    <table id="state">
      <tr><td>link</td><td id="link" class="down">down</td></tr>
      <tr><td>current screen</td><td id="screen">&ndash;</td></tr>
      <tr><td>pages shown</td><td id="pages">&ndash;</td></tr>
      <tr><td>mode</td><td id="mode">&ndash;</td></tr>
      <tr><td>frame rate</td><td id="fps">&ndash;</td></tr>
      <tr><td>pictures</td><td id="frames">0</td></tr>
    </table>
    </div>
  </section>
  <section>
    <h3>Link traffic (newest first)</h3>
    <ol id="traffic"></ol>
  </section>
</main>
<script src="/app.js"></script>
</body>
</html>
)HTML";

const char kUnitPageScript[] = R"JS('use strict';
const panel = document.getElementById('panel');
const trafficList = document.getElementById('traffic');
const maxTraffic = 400;
let pictures = 0;

function text(id, value) { document.getElementById(id).textContent = value; }

function sendKey(key) {
  fetch('/key', { method: 'POST', body: key, headers: { 'Content-Type': 'text/plain' } });
}

const keyboard = { ArrowUp: 'u', ArrowDown: 'd', ArrowLeft: 'l', ArrowRight: 'r', Enter: 'o',
                   Backspace: 'b', Escape: 'b', Home: 'h' };
document.addEventListener('keydown', (e) => {
  const key = keyboard[e.key];
  if (!key || e.altKey || e.ctrlKey || e.metaKey) return;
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

function seconds(ms) { return (ms / 1000).toFixed(3).padStart(9, ' '); }

function addTraffic(t) {
  if (t.kind === 'link') return;
  const li = document.createElement('li');
  li.className = t.kind;
  const time = document.createElement('time');
  time.textContent = seconds(t.ms);
  li.append(time, t.text);
  trafficList.prepend(li);
  // Status lines make way first: every command line stays as long as it can.
  while (trafficList.children.length > maxTraffic) {
    const sent = trafficList.querySelectorAll('li.sent');
    (sent.length ? sent[sent.length - 1] : trafficList.lastElementChild).remove();
  }
  const screen = /^@current_screen,(\d+)/.exec(t.text);
  if (t.kind === 'command' && screen) text('screen', 'status entry ' + screen[1]);
}

const events = new EventSource('/events');
events.addEventListener('frame', (e) => {
  const f = JSON.parse(e.data);
  panel.src = 'data:image/png;base64,' + f.png;
  panel.dataset.frame = f.n;
  text('frames', ++pictures);
  document.getElementById('save').disabled = false;
  document.getElementById('waiting').hidden = true;
});
events.addEventListener('pages', (e) => {
  const p = JSON.parse(e.data);
  text('pages', p.pages.join(', '));
  text('mode', p.edit ? 'editing' : (p.splash ? 'splash ' + p.splash : 'browsing'));
});
events.addEventListener('rate', (e) => { text('fps', JSON.parse(e.data).fps.toFixed(1) + ' frames/s'); });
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
