// The web build played in headless Chromium, as a player would, from a local
// server:
//   1. the first menu frame (the page's ?frames=1) matches the desktop's
//      headless screenshot of the same frame within a small tolerance, and
//      comes within the start budget;
//   2. in a landscape window the game is centred in a canvas that fills the
//      page; a tap on Play reaches the map; a tap on level 1 opens its start
//      dialog and a tap on its Play starts the level; a swap dragged with a
//      finger spends a move (and the first tap started the sound);
//   3. a hidden tab pauses the game like a phone's background, and a shown
//      one resumes it;
//   4. level 1 played to its end (won or lost) is in the profile, and a
//      reload keeps it (the profile lives in IndexedDB);
//   5. a write to IndexedDB the browser refuses is tried again, and nothing
//      is lost;
//   6. a second tab is told the game is open elsewhere, and starts when the
//      first one closes.
//   node browser-test.mjs SITE NATIVE_PROGRAM OUT_DIR
// NATIVE_PROGRAM is the desktop build's frostfruit (for the reference
// screenshot); OUT_DIR receives the screenshots. Exit status 0 when all hold.
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, rmSync, writeFileSync, statSync, readdirSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { join } from 'node:path';
import { Browser, findChromium } from './cdp.mjs';
import { serve } from '../serve.mjs';

const [site, nativeProgram, outDir] = process.argv.slice(2);
if (!site || !nativeProgram || !outDir) {
  console.error('usage: node browser-test.mjs SITE NATIVE_PROGRAM OUT_DIR');
  process.exit(2);
}
const WIDTH = 480, HEIGHT = 800;
// The desktop draws the same pictures with the same SDL code: only blending
// and scaling may round differently.
const MAX_MEAN_DIFF = 2.0, MAX_FAR_PIXELS = 0.01, FAR = 48;
const FIRST_FRAME_BUDGET_MS = Number(process.env.FF_WEB_FIRST_FRAME_MS || 2000);

let failures = 0, passes = 0;
function check(ok, what, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ` (${detail})` : ''}`);
  ok ? passes++ : failures++;
}

mkdirSync(outDir, { recursive: true });
const chromium = findChromium();
if (!chromium) { console.error('no chromium on PATH (set CHROMIUM)'); process.exit(1); }

// What the download weighs as this server sends it (gzip).
let compressed = 0;
for (const f of readdirSync(site)) compressed += gzipSync(readFileSync(join(site, f)), { level: 9 }).length;
console.log(`download: ${(compressed / 1048576).toFixed(2)} MB compressed`);
check(compressed <= 15 * 1048576, 'the download is at most 15 MB compressed', `${(compressed / 1048576).toFixed(2)} MB`);

// The reference: the desktop's headless first frame of the menu.
const refPng = join(outDir, 'reference-menu.png');
const refData = join(outDir, 'reference-data');
rmSync(refData, { recursive: true, force: true });
execFileSync(nativeProgram, ['--headless', '--frames', '1', '--window-size', `${WIDTH}x${HEIGHT}`,
  '--screenshot', refPng, '--data-dir', refData], { stdio: 'ignore' });

const server = await serve(site, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await Browser.launch(chromium);
let page;
const probe = () => page.evaluate('JSON.parse(Module.UTF8ToString(Module._ff_probe()))');

const pagesOpened = [];
async function openPage(url) {
  const p = await browser.newPage();
  pagesOpened.push(p);
  await p.send('Page.enable');
  await p.send('Runtime.enable');
  await p.send('Emulation.setDeviceMetricsOverride', { width: WIDTH, height: HEIGHT, deviceScaleFactor: 1, mobile: false });
  await p.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 2 });
  await p.send('Page.navigate', { url });
  return p;
}

// Reloads the page and waits for the new document's game: until then the old
// document may still answer.
async function reload() {
  await page.evaluate('window.ffOldDocument = true');
  await page.send('Page.reload');
  await page.waitFor('!window.ffOldDocument && window.ffFirstFrameMs', 'the reloaded page\'s first frame', 30000);
}

async function shot(name) {
  const { data } = await page.send('Page.captureScreenshot', { format: 'png' });
  writeFileSync(join(outDir, name), Buffer.from(data, 'base64'));
  return data;
}

// Canvas pixels (the probe's) to page points.
async function toPage([x, y]) {
  const scale = await page.evaluate('Module.canvas.width / Module.canvas.clientWidth');
  return { x: x / scale, y: y / scale };
}

async function tap(point) {
  const { x, y } = await toPage(point);
  await page.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
  await page.send('Input.dispatchMouseEvent', { type: 'mousePressed', x, y, button: 'left', clickCount: 1 });
  await new Promise((ok) => setTimeout(ok, 60));
  await page.send('Input.dispatchMouseEvent', { type: 'mouseReleased', x, y, button: 'left', clickCount: 1 });
}

async function fingerDrag(from, to, moves = 6) {
  const a = await toPage(from), b = await toPage(to);
  const at = (t) => [{ x: a.x + (b.x - a.x) * t, y: a.y + (b.y - a.y) * t, id: 1 }];
  await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(0) });
  for (let i = 1; i <= moves; i++) {
    await new Promise((ok) => setTimeout(ok, 30));
    await page.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(i / moves) });
  }
  await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function waitScreen(screen, extra = () => true, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const s = await probe().catch(() => null);
    if (s && s.screen === screen && extra(s)) return s;
    if (Date.now() > end) throw new Error(`timed out waiting for the ${screen} screen (last: ${JSON.stringify(s)})`);
    await new Promise((ok) => setTimeout(ok, 50));
  }
}

// Compares two PNGs (base64) in the page's own decoder: mean channel
// difference and the share of pixels that differ by more than FAR.
async function compare(pngA, pngB) {
  return page.evaluate(`(async () => {
    const load = async (b64) => { const im = new Image(); im.src = 'data:image/png;base64,' + b64; await im.decode();
      const c = document.createElement('canvas'); c.width = im.width; c.height = im.height;
      const g = c.getContext('2d'); g.drawImage(im, 0, 0); return g.getImageData(0, 0, im.width, im.height); };
    const a = await load(${JSON.stringify(pngA)}), b = await load(${JSON.stringify(pngB)});
    if (a.width !== b.width || a.height !== b.height) return { size: [a.width, a.height, b.width, b.height] };
    let sum = 0, far = 0;
    for (let i = 0; i < a.data.length; i += 4) {
      let worst = 0;
      for (let k = 0; k < 3; k++) { const d = Math.abs(a.data[i + k] - b.data[i + k]); sum += d; worst = Math.max(worst, d); }
      if (worst > ${FAR}) far++;
    }
    const n = a.width * a.height;
    return { mean: sum / (3 * n), far: far / n };
  })()`);
}

try {
  // ---- 1. the first frame --------------------------------------------------
  page = await openPage(base + '?frames=1');
  const firstMs = await page.waitFor('window.ffFirstFrameMs', 'the first frame', 30000);
  console.log(`first frame: ${Math.round(firstMs)} ms after the page started`);
  check(firstMs <= FIRST_FRAME_BUDGET_MS, `the first menu frame comes within ${FIRST_FRAME_BUDGET_MS} ms`, `${Math.round(firstMs)} ms`);
  await new Promise((ok) => setTimeout(ok, 300)); // the frame reaches the screen
  const first = await probe();
  check(first.screen === 'menu' && first.frames === 1, 'the page opens on the main menu, held at its first frame', JSON.stringify({ screen: first.screen, frames: first.frames }));
  const menuShot = await shot('web-menu-first-frame.png');
  const diff = await compare(menuShot, readFileSync(refPng).toString('base64'));
  check(!diff.size && diff.mean <= MAX_MEAN_DIFF && diff.far <= MAX_FAR_PIXELS,
    'the first menu frame matches the desktop\'s headless screenshot',
    diff.size ? `sizes differ: ${diff.size}` : `mean difference ${diff.mean.toFixed(3)}, ${(diff.far * 100).toFixed(3)}% of pixels far off`);
  const renderer = page.console.find((l) => l.startsWith('canvas renderer'));
  console.log(renderer || 'no renderer line');
  await page.close();

  // ---- 2. menu -> map -> level 1 -> a swap ----------------------------------
  page = await openPage(base);
  let s = await waitScreen('menu', (x) => x.play);
  const before = s.profile;
  await new Promise((ok) => setTimeout(ok, 500));
  await shot('web-menu.png');
  // A landscape window: the canvas fills it, the portrait game sits in its
  // middle, and a tap lands where the picture shows the button.
  await page.send('Emulation.setDeviceMetricsOverride', { width: 900, height: 500, deviceScaleFactor: 1, mobile: false });
  await new Promise((ok) => setTimeout(ok, 500));
  const canvas = await page.evaluate('[Module.canvas.width, Module.canvas.height]');
  s = await probe();
  check(canvas[0] === 900 && canvas[1] === 500 && Math.abs(s.play[0] - 450) < 2 && Math.abs(s.play[1] - 250) < 2,
    'in a landscape window the canvas fills the page and the game is centred in it', `canvas ${canvas}, Play at ${s.play.map(Math.round)}`);
  await shot('web-menu-landscape.png');
  await tap(s.play);
  s = await waitScreen('map', (x) => x.level1);
  check(true, 'a tap on Play reaches the map');
  await page.send('Emulation.setDeviceMetricsOverride', { width: WIDTH, height: HEIGHT, deviceScaleFactor: 1, mobile: false });
  const sound = await page.evaluate('Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"');
  check(sound === 'running', 'the first tap started the sound', sound);
  await new Promise((ok) => setTimeout(ok, 1500)); // the map settles
  s = await probe();
  await shot('web-map.png');
  await tap(s.level1);
  s = await waitScreen('dialog', (x) => x.play && x.level === 1);
  await new Promise((ok) => setTimeout(ok, 800));
  s = await probe();
  await tap(s.play);
  s = await waitScreen('level');
  check(true, 'a tap on level 1 and on its Play starts the level');
  // The tutorial, if one is up, is put away; then a swap that lines up three.
  const end = Date.now() + 30000;
  for (;;) {
    s = await probe();
    if (s.tutorial && s.tutorialTap) await tap(s.tutorialTap);
    else if (!s.inputBlocked && s.swapFrom && s.moves > 0) break;
    if (Date.now() > end) throw new Error(`the level never took a swap: ${JSON.stringify(s)}`);
    await new Promise((ok) => setTimeout(ok, 250));
  }
  await new Promise((ok) => setTimeout(ok, 500));
  s = await probe();
  const movesBefore = s.moves;
  await fingerDrag(s.swapFrom, s.swapTo);
  await new Promise((ok) => setTimeout(ok, 120));
  await shot('web-level1-mid-swap.png');
  s = await page.waitFor(`(() => { const s = JSON.parse(Module.UTF8ToString(Module._ff_probe()));
    return s.moves === ${movesBefore} - 1 ? s : null; })()`, 'the swap to spend a move', 10000).catch(() => null);
  check(!!s, 'a swap dragged with a finger spends a move', `moves ${movesBefore} -> ${s ? s.moves : '?'}`);

  // ---- 3. background ------------------------------------------------------------
  const hide = (hidden) => page.evaluate(`(() => {
    Object.defineProperty(document, 'hidden', { value: ${hidden}, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: '${hidden ? 'hidden' : 'visible'}', configurable: true });
    document.dispatchEvent(new Event('visibilitychange')); return true; })()`);
  await hide(true);
  await new Promise((ok) => setTimeout(ok, 300));
  const hidden = await probe();
  await hide(false);
  await new Promise((ok) => setTimeout(ok, 300));
  const shown = await probe();
  check(hidden.animating === false && shown.animating === true, 'a hidden tab pauses the game and a shown one resumes it',
    `animating hidden ${hidden.animating}, shown ${shown.animating}`);

  // ---- 4. the level played to its end; a reload keeps the progress ----------------
  const playEnd = Date.now() + 120000;
  for (;;) {
    s = await probe();
    if (s.screen !== 'level' || s.ended) break;
    if (Date.now() > playEnd) throw new Error(`level 1 never ended: ${JSON.stringify(s)}`);
    if (s.tutorial && s.tutorialTap) await tap(s.tutorialTap);
    else if (!s.inputBlocked && s.swapFrom && s.moves > 0) await fingerDrag(s.swapFrom, s.swapTo, 4);
    await new Promise((ok) => setTimeout(ok, 250));
  }
  const kept = await page.waitFor(`(() => { const p = JSON.parse(Module.UTF8ToString(Module._ff_probe())).profile;
    return p.level1Plays > ${before.level1Plays} ? p : null; })()`, 'the end of level 1 to reach the profile', 60000);
  await shot('web-level1-end.png');
  check(true, 'level 1 played to its end is recorded in the profile', `plays ${before.level1Plays} -> ${kept.level1Plays}, unlocked ${before.unlocked} -> ${kept.unlocked}`);
  await page.waitFor('Module.ffProfile.usable && !Module.ffProfile.syncing && Module.ffProfile.writes > 0', 'the profile to be written', 10000);
  await reload();
  s = await waitScreen('menu', (x) => x.play);
  check(JSON.stringify(s.profile) === JSON.stringify(kept), 'a reload keeps the progress',
    `${JSON.stringify(kept)} -> ${JSON.stringify(s.profile)}`);

  // ---- 5. a write to IndexedDB that fails loses nothing -----------------------
  // The browser refuses every write for a while (as with a full disk); the
  // sound switch is turned meanwhile. The game plays on with the new value,
  // the write is tried again once the browser takes writes, and a reload
  // then shows the switch as it was left.
  await page.evaluate(`(() => { window.ffPut = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function () { throw new DOMException('refused for the test', 'QuotaExceededError'); };
    return true; })()`);
  const soundBefore = s.profile.sound;
  await tap(s.soundSwitch);
  await page.waitFor(`JSON.parse(Module.UTF8ToString(Module._ff_probe())).profile.sound === ${!soundBefore}`, 'the switch to turn', 10000);
  // A write refused after the switch turned (the refused ones are retried every 2 s).
  const failuresAtTurn = await page.evaluate('Module.ffProfile.failures');
  await page.waitFor(`Module.ffProfile.failures > ${failuresAtTurn}`, 'a refused write', 10000);
  const meanwhile = await probe();
  const writesBefore = await page.evaluate('Module.ffProfile.writes');
  await page.evaluate('IDBObjectStore.prototype.put = window.ffPut, true');
  await page.waitFor(`Module.ffProfile.writes > ${writesBefore} && !Module.ffProfile.syncing`, 'the write to be tried again', 15000);
  await reload();
  s = await waitScreen('menu', (x) => x.play);
  check(meanwhile.profile.sound === !soundBefore && s.profile.sound === !soundBefore,
    'a write the browser refused is tried again and nothing is lost',
    `sound ${soundBefore} -> ${meanwhile.profile.sound} while refused -> ${s.profile.sound} after the reload`);
  kept.sound = s.profile.sound;

  // ---- 6. a second tab --------------------------------------------------------------
  const firstPage = page;
  const locks = await page.evaluate('navigator.locks.query().then((q) => JSON.stringify({ held: q.held.length, pending: q.pending.length }))');
  page = await openPage(base);
  const elsewhere = await page.waitFor('window.Module && Module.ffOpenElsewhere === true && !document.getElementById("notice").hidden',
    'the second tab to say the game is open elsewhere', 10000).catch(() => false);
  const started = await page.evaluate('!!window.ffFirstFrameMs');
  check(elsewhere && !started, 'a second tab is told the game is open elsewhere, and waits', `first tab's locks before: ${locks}`);
  await shot('web-second-tab.png');
  await firstPage.close();
  const took = await page.waitFor('window.ffFirstFrameMs', 'the second tab to start', 15000).catch(() => false);
  check(!!took, 'the second tab starts when the first one closes');
  if (took) {
    s = await waitScreen('menu');
    check(JSON.stringify(s.profile) === JSON.stringify(kept), 'the second tab plays on the same progress');
  }
} catch (e) {
  check(false, 'the browser session ran to its end', e.message);
  if (page) {
    console.log('page log:\n  ' + page.console.slice(-40).join('\n  '));
    await shot('web-failure.png').catch(() => {});
  }
} finally {
  for (const [i, p] of pagesOpened.entries()) writeFileSync(join(outDir, `console-${i + 1}.txt`), p.console.join('\n') + '\n');
  await browser.close();
  server.close();
}
console.log(`${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
