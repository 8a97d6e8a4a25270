// The unit's page in headless Chromium: first picture, a key from the
// keyboard and one pressed through its label, what is shown named by page
// and kind, edit mode, the key highlighted in the traffic, the bus meter's
// figures, the filter and the pause, a second browser on the same frames and
// one that leaves, a co-processor fault asked for from its button, a restart
// of the service with the display's reconnection, and the downloaded
// recording replayed by the replay runner.  Its screenshot in edit mode,
// OUT_DIR/unit-web.png, is the one in docs/unit-web.png.
//   node browser_test.mjs UNIT_WEB OUT_DIR [CAPTURES_REPLAY]
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';

const [unitWeb, outDir, replayRunner] = process.argv.slice(2);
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

if (!unitWeb || !outDir) fatal('usage: node browser_test.mjs UNIT_WEB OUT_DIR [CAPTURES_REPLAY]');
if (replayRunner && !fs.existsSync(replayRunner)) fatal(`no replay runner at ${replayRunner}: build captures_replay`);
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
const unitTmp = path.join(work, 'tmp');
fs.mkdirSync(unitTmp);
const unit = spawn(unitWeb, ['--http-port', '0', '--port-file', portFile],
                   { stdio: ['ignore', 'ignore', 'pipe'], env: { ...process.env, TMPDIR: unitTmp } });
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

const reached = (what, test, ms) => waitFor(what, test, ms).then(() => true, (e) => { console.log(e.message); return false; });

const panelOf = (page) => page.evaluate(() => {
  const img = document.getElementById('panel');
  return { n: Number(img.dataset.frame), src: img.src };
});
const textOf = (page, id) => page.evaluate((i) => document.getElementById(i).textContent, id);
const traffic = (page, selector = '#traffic li') => page.$$eval(selector, (items) => items.map((li) => li.textContent));
// Lines with their times: [seconds, text].
const timed = (page, selector) => page.$$eval(selector, (items) =>
  items.map((li) => [Number(li.querySelector('time').textContent), li.textContent]));

let browser, recording = null;
try {
  const port = await waitFor('the page port', () => fs.existsSync(portFile) && fs.readFileSync(portFile, 'utf8').trim());
  const url = `http://127.0.0.1:${port}/`;
  browser = await chromium.launch({ executablePath: chromiumPath, args: ['--no-sandbox'] });
  const context = await browser.newContext({ viewport: { width: 1260, height: 960 }, acceptDownloads: true });
  const page = await context.newPage();
  const external = [];
  page.on('request', (r) => { if (!r.url().startsWith(url) && !r.url().startsWith('data:')) external.push(r.url()); });
  await page.goto(url);

  await waitFor('the first picture', async () => (await panelOf(page)).n > 0);
  // The demo starts on the first status page once the splash is gone.
  await waitFor('the first status page', async () =>
    (await textOf(page, 'shown')) === 'PositionStatusPage');
  check((await textOf(page, 'kind')) === 'status page', 'the shown page named with its kind');
  check((await textOf(page, 'edit')) === 'not editing' && (await textOf(page, 'nav')) === 'menu entry 0',
        'edit mode and navigation shown');
  check((await textOf(page, 'link')) === 'up', 'link shown as up');
  // The economy loop sends frames only when the picture changes: the rate
  // comes with the second frame record.
  await waitFor('frame rate shown', async () =>
    /^\d+(\.\d)? frames\/s$/.test(await textOf(page, 'fps')));
  check(await page.evaluate(() => getComputedStyle(document.getElementById('panel')).imageRendering) === 'pixelated',
        'panel scaled without smoothing');
  const labels = await page.$$eval('#keypad button', (b) => b.map((x) => x.getAttribute('aria-label')));
  check(labels.join(' ') === 'Home Up Back Left OK Right Down', 'the keypad holds the unit\'s keys: ' + labels.join(' '));

  // A second browser on the same unit.
  const other = await (await browser.newContext()).newPage();
  await other.goto(url);
  await waitFor('the second browser\'s first picture', async () => (await panelOf(other)).n > 0);

  const before = await panelOf(page);
  await page.keyboard.press('ArrowRight');
  check(await reached('the next status page', async () => (await textOf(page, 'shown')) === 'HeadingStatusPage'),
        '"Right" from the keyboard: the next status page');
  check(await reached('its picture', async () => (await panelOf(page)).src !== before.src), '... with a new picture');
  check(await reached('"@current_screen,1"', async () => (await textOf(page, 'nav-sent')) === '1'),
        '... and "@current_screen,1" sent');

  // Both browsers settle on the same picture of the same frame.
  const same = await waitFor('both browsers on one frame', async () => {
    const a = await panelOf(page), b = await panelOf(other);
    return a.n === b.n && a.n > before.n ? [a, b] : null;
  }).catch(() => null);
  check(same && same[0].src === same[1].src, 'second browser sees the same frames');
  // The second browser leaves while pictures are coming; the unit goes on.
  await other.context().close();

  // A key pressed through its label.
  const headingStatus = await panelOf(page);
  await page.getByRole('button', { name: 'OK', exact: true }).click();
  check(await reached('the configuration page', async () => (await textOf(page, 'shown')) === 'HeadingConfigPage'),
        '"OK" pressed through its label: its configuration page');
  check((await textOf(page, 'kind')) === 'configuration page', '... named a configuration page');
  check(await reached('the navigation', async () => (await textOf(page, 'nav')).includes('configuration screen 1 open')),
        '... navigation: ' + await textOf(page, 'nav'));
  check(await reached('its picture', async () => (await panelOf(page)).src !== headingStatus.src),
        '... with a new picture');

  // The key stands out in the traffic.
  check(await reached('the key in the traffic', async () => (await traffic(page, '#traffic li.key')).some((t) => t.includes('key OK (o)'))),
        'the key shows in the traffic as a key');
  const colours = await page.evaluate(() => {
    const of = (s) => { const li = document.querySelector(s); return li && getComputedStyle(li).backgroundColor; };
    return { key: of('#traffic li.key'), sent: of('#traffic li.sent') };
  });
  check(colours.key && colours.key !== colours.sent, `... highlighted (${colours.key} beside ${colours.sent})`);
  const linkItem = await traffic(page, '#traffic li.link');
  check(linkItem.some((t) => t.includes('link up')), 'the link event shows in the traffic');
  const wraps = await page.$eval('#traffic li', (li) => getComputedStyle(li).whiteSpace);
  check(wraps === 'pre-wrap', 'long lines wrap');

  // OK on the configuration page edits its field.
  check((await textOf(page, 'edit')) === 'not editing', 'the configuration page open, not editing yet');
  await page.getByRole('button', { name: 'OK', exact: true }).click();
  check(await reached('edit mode', async () => (await textOf(page, 'edit')) === 'editing a field'),
        'a second "OK": edit mode shown as "editing a field"');

  // The bus meter: real figures from the display's --stats once frames are
  // sent (a second in which the picture held still reads 0).
  const meterNow = () => page.evaluate(() => {
    const n = (id) => { const t = document.getElementById(id).textContent;
                        return /^[\d,]+$/.test(t) ? Number(t.replace(/,/g, '')) : NaN; };
    return { bytes: n('bus-bytes'), ops: n('pin-ops'), sent: n('frames-sent'),
             cpu: document.getElementById('cpu').textContent };
  });
  const flowing = (m) => m.bytes > 0 && m.ops > 0 && m.sent > 0;
  let shot = null;
  for (let tries = 0; tries < 5 && !shot; ++tries) {
    const m = await waitFor('bus meter figures', async () => { const m = await meterNow(); return flowing(m) && m; })
      .catch(() => null);
    if (!m) break;
    // The meter changes once a second: keep the screenshot only if it
    // still shows figures afterwards.
    await page.screenshot({ path: path.join(outDir, 'unit-web.png') });
    if (flowing(await meterNow())) shot = m;
  }
  check(shot !== null, 'bus meter: bus bytes, pin operations and frames sent per second' +
        (shot ? ` (${shot.bytes}, ${shot.ops}, ${shot.sent})` : ' never shown'));
  check(shot && shot.ops >= 8 * shot.bytes, '... at least eight pin operations for a bus byte');
  check(shot && /^(under 1|about \d+) %$/.test(shot.cpu), '... and a board CPU estimate: ' + (shot && shot.cpu));
  console.log('screenshot: ' + path.join(outDir, 'unit-web.png'));
  await page.getByRole('button', { name: 'Back', exact: true }).click();
  check(await reached('edit mode left', async () => (await textOf(page, 'edit')) === 'not editing'),
        '"Back" leaves edit mode');

  // The filter.
  await page.fill('#filter', 'current_screen');
  const filtered = await traffic(page);
  check(filtered.length > 0 && filtered.every((t) => t.includes('current_screen')),
        `the filter keeps only matching lines (${filtered.length})`);
  await page.fill('#filter', '');
  check((await traffic(page)).length > filtered.length, '... and all come back when it is cleared');

  // Pause and resume.
  await page.click('#pause');
  const heldLines = (await traffic(page)).length;
  await waitFor('new lines while paused', async () => / new\)/.test(await textOf(page, 'traffic-count')), 5000);
  check((await traffic(page)).length === heldLines, 'paused: the list holds still');
  await page.click('#pause');
  check((await traffic(page)).length > heldLines, 'resumed: the lines that came meanwhile are shown');

  // A fault from its button, and what the display did about it.
  const beforeFault = await panelOf(page);
  await page.click('button[data-fault="coproc"]');
  check(await reached('the display\'s reset', async () => (await traffic(page, '#traffic li.display')).some((t) => t.includes('Co-processor fault, resetting the co-processor'))),
        'co-processor fault button: the display resets its co-processor');
  check(await reached('pictures after the fault', async () => (await panelOf(page)).n > beforeFault.n),
        '... and goes on drawing');

  // A restart of the service: the display's link goes and comes back.
  const restartAt = Date.now();
  const linkUps = async () => (await traffic(page, '#traffic li.link')).filter((t) => t.includes('link up')).length;
  const upsBefore = await linkUps();
  await page.click('#restart');
  check(await reached('the restart', async () => (await textOf(page, 'restarts')) === '1'), 'the service restarted from the page');
  check(await reached('the lost link', async () => (await traffic(page, '#traffic li.link.lost')).length > 0),
        '... the traffic shows the link lost');
  check(await reached('the display\'s own note', async () => (await traffic(page, '#traffic li.display')).some((t) => t.includes('Status link lost'))),
        '... the display says it lost the link');
  const lostAt = (await timed(page, '#traffic li.link.lost'))[0][0];
  const after = async (selector, text) => (await timed(page, selector)).some(([t, line]) => line.includes(text) && t > lostAt);
  // Counted, not timed: the display may connect again within the same
  // tenth of a second in which it lost the link.
  check(await reached('the new connection', async () => (await linkUps()) > upsBefore), '... a new connection');
  check(await reached('"@current_screen" again', () => after('#traffic li.command', '@current_screen,')), '... "@current_screen" sent again');
  check(await reached('"@appversion" again', () => after('#traffic li.command', '@appversion')), '... "@appversion" sent again');
  check((await textOf(page, 'link')) === 'up', '... the link shown up again');
  const redrawn = await panelOf(page);
  check(await reached('the page drawn again', async () => (await panelOf(page)).n > redrawn.n && (await textOf(page, 'shown')) !== ''),
        '... and the page drawn again (' + (Date.now() - restartAt) + ' ms)');

  // The recording of the run.
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#record')]);
  recording = fs.readFileSync(await download.path(), 'utf8');
  check(/^sent \d+ @input,o$/m.test(recording) && /^command \d+ @current_screen,1$/m.test(recording) &&
        /^link \d+ down$/m.test(recording), 'the recording holds keys, commands and link events');

  const [png] = await Promise.all([page.waitForEvent('download'), page.click('#save')]);
  const saved = fs.readFileSync(await png.path());
  check(saved.subarray(0, 8).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a])),
        'Save PNG gives a PNG file');
  check(external.length === 0, 'nothing loaded from elsewhere' + (external.length ? ': ' + external[0] : ''));

  await page.screenshot({ path: path.join(outDir, 'unit-web-end.png') });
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
check(fs.readdirSync(unitTmp).length === 0, 'no temporary folder left behind');

// The downloaded recording replayed by the replay runner: once to write what
// it shows, once more to compare with that.
if (replayRunner && recording) {
  const corpus = path.join(work, 'corpus');
  fs.mkdirSync(path.join(corpus, 'pages'), { recursive: true });
  fs.writeFileSync(path.join(corpus, 'pages', 'downloaded.traffic'), recording);
  const replay = (update) => spawnSync(replayRunner, ['--gtest_filter=Recorded/PageCapture.*'], {
    encoding: 'utf8', timeout: 120000,
    env: { ...process.env, MARLUNE_CAPTURES_DIR: corpus, MARLUNE_CAPTURES_UPDATE: update ? '1' : '0' },
  });
  const first = replay(true);
  const expect = path.join(corpus, 'pages', 'downloaded.expect');
  const shown = fs.existsSync(expect) ? fs.readFileSync(expect, 'utf8') : '';
  check(first.status === 0 && /pages_downloaded/.test(first.stdout), 'the replay runner replays the recording');
  check(/screen after step \d+ at \d+ ms \(key o\):\n  pages HeadingConfigPage/.test(shown),
        '... "OK" leads to the heading configuration page there too');
  const second = replay(false);
  check(second.status === 0 && /\[  PASSED  \] 1 test/.test(second.stdout), '... and replays the same again');
  if (second.status !== 0) console.log(second.stdout.split('\n').slice(-15).join('\n'));
} else if (replayRunner) {
  check(false, 'a recording to replay');
}

if (failures) console.log(unitLog.split('\n').slice(-20).join('\n'));
fs.rmSync(work, { recursive: true, force: true });
console.log(`browser: ${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
