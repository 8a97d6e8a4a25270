// The unit's page in headless Chromium: first picture, a key from the
// keyboard and one from the on-screen keypad, the pages they lead to, the
// traffic list, a second browser on the same frames, and a browser that
// leaves while the unit goes on.
//   node browser_test.mjs UNIT_WEB OUT_DIR
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';

const [unitWeb, outDir] = process.argv.slice(2);
const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';
let failures = 0, passes = 0;

function check(ok, what) {
  if (ok) { passes++; console.log('ok   ' + what); }
  else { failures++; console.log('FAIL ' + what); }
}

function fatal(message) {
  console.error('unit-web browser test: ' + message);
  console.log('0 passed, 1 failed');
  process.exit(1);
}

if (!unitWeb || !outDir) fatal('usage: node browser_test.mjs UNIT_WEB OUT_DIR');
if (!fs.existsSync(chromiumPath)) fatal(`no Chromium at ${chromiumPath} (Debian package chromium)`);
let chromium;
try {
  ({ chromium } = createRequire(import.meta.url)('playwright-core'));
} catch (e) {
  fatal('playwright-core is not installed: npm install --prefix tests/unit-web (' + e.message + ')');
}
fs.mkdirSync(outDir, { recursive: true });

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'unit-web-test-'));
const portFile = path.join(work, 'port');
const unit = spawn(unitWeb, ['--http-port', '0', '--port-file', portFile], { stdio: ['ignore', 'ignore', 'pipe'] });
let unitLog = '';
unit.stderr.on('data', (d) => { unitLog += d; });
const unitExit = new Promise((resolve) => unit.on('exit', (code, signal) => resolve({ code, signal })));

async function waitFor(what, test, ms = 15000) {
  const until = Date.now() + ms;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > until) throw new Error('timed out waiting for ' + what);
    await new Promise((r) => setTimeout(r, 25));
  }
}

const reached = (what, test) => waitFor(what, test).then(() => true, (e) => { console.log(e.message); return false; });

const panelOf = (page) => page.evaluate(() => {
  const img = document.getElementById('panel');
  return { n: Number(img.dataset.frame), src: img.src };
});
const textOf = (page, id) => page.evaluate((i) => document.getElementById(i).textContent, id);

let browser;
try {
  const port = await waitFor('the page port', () => fs.existsSync(portFile) && fs.readFileSync(portFile, 'utf8').trim());
  const url = `http://127.0.0.1:${port}/`;
  browser = await chromium.launch({ executablePath: chromiumPath, args: ['--no-sandbox'] });
  const context = await browser.newContext({ viewport: { width: 1200, height: 720 }, acceptDownloads: true });
  const page = await context.newPage();
  const external = [];
  page.on('request', (r) => { if (!r.url().startsWith(url) && !r.url().startsWith('data:')) external.push(r.url()); });
  await page.goto(url);

  await waitFor('the first picture', async () => (await panelOf(page)).n > 0);
  // The demo starts on the first status page once the splash is gone.
  await waitFor('the first status page', async () =>
    (await textOf(page, 'pages')).includes('PositionStatusPage') && (await textOf(page, 'mode')) === 'browsing');
  check((await textOf(page, 'link')) === 'up', 'link shown as up');
  check(/^\d+(\.\d)? frames\/s$/.test(await textOf(page, 'fps')), 'frame rate shown');
  check(await page.evaluate(() => getComputedStyle(document.getElementById('panel')).imageRendering) === 'pixelated',
        'panel scaled without smoothing');

  // A second browser on the same unit.
  const other = await (await browser.newContext()).newPage();
  await other.goto(url);
  await waitFor('the second browser\'s first picture', async () => (await panelOf(other)).n > 0);

  const before = await panelOf(page);
  await page.keyboard.press('ArrowRight');
  check(await reached('the next status page', async () => (await textOf(page, 'pages')).includes('HeadingStatusPage')),
        '"r" from the keyboard: the next status page');
  check(await reached('its picture', async () => (await panelOf(page)).src !== before.src), '... with a new picture');
  check((await textOf(page, 'screen')) === 'status entry 1', '... and status entry 1 sent');

  // Both browsers settle on the same picture of the same frame.
  const same = await waitFor('both browsers on one frame', async () => {
    const a = await panelOf(page), b = await panelOf(other);
    return a.n === b.n && a.n > before.n ? [a, b] : null;
  }).catch(() => null);
  check(same && same[0].src === same[1].src, 'second browser sees the same frames');

  // The second browser leaves while pictures are coming; the unit goes on.
  await other.context().close();

  const headingStatus = await panelOf(page);
  await page.click('#keypad button[data-key="o"]');
  check(await reached('the configuration page', async () => (await textOf(page, 'pages')).includes('HeadingConfigPage')),
        '"o" from the keypad: its configuration page');
  check(await reached('its picture', async () => (await panelOf(page)).src !== headingStatus.src),
        '... with a new picture');

  const commands = await page.$$eval('#traffic li.command', (items) => items.map((li) => li.textContent));
  check(commands.some((c) => c.includes('@current_screen,1')), 'traffic shows "@current_screen,1"');
  const firstLine = await page.$eval('#traffic li', (li) => li.querySelector('time').textContent.trim());
  const lastLine = await page.$eval('#traffic li:last-child', (li) => li.querySelector('time').textContent.trim());
  check(Number(firstLine) >= Number(lastLine), 'traffic newest first');

  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save')]);
  const saved = fs.readFileSync(await download.path());
  check(saved.subarray(0, 8).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a])),
        'Save PNG gives a PNG file');
  check(external.length === 0, 'nothing loaded from elsewhere' + (external.length ? ': ' + external[0] : ''));

  await page.screenshot({ path: path.join(outDir, 'unit-web.png') });
  console.log('screenshot: ' + path.join(outDir, 'unit-web.png'));
} catch (e) {
  failures++;
  console.log('FAIL ' + e.message);
} finally {
  if (browser) await browser.close();
}

const stillRunning = unit.exitCode === null && unit.signalCode === null;
check(stillRunning, 'unit still running after the browsers left');
unit.kill('SIGTERM');
const end = await Promise.race([unitExit, new Promise((r) => setTimeout(() => r(null), 10000))]);
check(end && end.code === 0, 'SIGTERM ends the unit with status 0');
if (failures) console.log(unitLog.split('\n').slice(-20).join('\n'));
fs.rmSync(work, { recursive: true, force: true });
console.log(`browser: ${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
