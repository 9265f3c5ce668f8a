// The web build in a real browser: Debian's Chromium, headless, on the page served from this
// machine, driven through puppeteer-core (installed by scripts/setup next to the web cache).
//
//   node --test web/tests/browser.test.mjs       (WEB_SITE names the built page's folder)
//
// Screens are told apart by their pixels at places of the 1280x720 layout, given as fractions of
// it: the layout scales that reference to fit the page and centres it, so a place is found on a
// page of any size the same way.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { homedir } from 'node:os';
import { join } from 'node:path';
import { serve } from '../serve.mjs';

const cache = process.env.HUNT_WEB_CACHE ||
  join(process.env.XDG_CACHE_HOME || join(homedir(), '.cache'), 'hunt-web');
const puppeteer = createRequire(join(cache, 'node', 'package.json'))('puppeteer-core');
const site = process.env.WEB_SITE || 'build-web/site';

let server, browser, base;

function launch(extra = []) {
  const args = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist',
                '--autoplay-policy=no-user-gesture-required', '--mute-audio',
                '--disable-dev-shm-usage'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true,
                            args: [...args, ...extra], protocolTimeout: 600000 });
}

before(async () => {
  server = await serve(site);
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await new Promise((done) => server ? server.close(done) : done());
});

// A page of its own (its own storage), its console lines and uncaught errors kept.
async function open(query, { width = 1280, height = 720, touch = true, context, before } = {}) {
  const ctx = context || await browser.createBrowserContext();
  const page = await ctx.newPage();
  if (before) await page.evaluateOnNewDocument(before);
  // Touch is on before the page loads, as a phone's browser has it.
  await page.setViewport({ width, height, hasTouch: touch, isMobile: false });
  const lines = [], errors = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => errors.push(String(e)));
  const started = Date.now();
  await page.goto(base + (query || ''), { waitUntil: 'load' });
  return { page, lines, errors, ctx, started };
}

async function waitFor(what, predicate, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await predicate();
    if (value) return value;
    if (Date.now() > end) assert.fail(`gave up waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 250));
  }
}

// The canvas's pixel at a fraction of the page, read from a screenshot (the canvas's own buffer
// is gone after it was shown).
async function pixels(page, points) {
  const { width, height } = page.viewport();
  const shot = await page.screenshot({ type: 'png', encoding: 'binary' });
  const png = decodePng(Buffer.from(shot));
  return points.map((point) => {
    const [px, py] = place({ width, height }, point);
    const x = Math.min(png.width - 1, Math.round(px * png.width / width));
    const y = Math.min(png.height - 1, Math.round(py * png.height / height));
    const i = (y * png.width + x) * 4;
    return [png.data[i], png.data[i + 1], png.data[i + 2]];
  }).map((p) => Object.assign(p, { page: [width, height] }));
}

// The game's buttons are warm orange.
const orange = ([r, g, b]) => r > 200 && g > 100 && g < 200 && b < 90;

// A small PNG reader for Chromium's screenshots (8-bit RGBA or RGB, no interlace).
import { inflateSync } from 'node:zlib';
function decodePng(buffer) {
  let at = 8, width = 0, height = 0, channels = 4;
  const idat = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('latin1', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      idat.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 4);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0, b = previous[i];
      const c = i >= channels ? previous[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + add) & 255;
    }
    for (let x = 0; x < width; ++x) {
      for (let k = 0; k < 3; ++k) out[(y * width + x) * 4 + k] = line[x * channels + k];
      out[(y * width + x) * 4 + 3] = 255;
    }
    previous = line;
  }
  return { width, height, data: out };
}


// Where a place of the 1280x720 layout is on a page, in CSS pixels.
function place({ width, height }, [fx, fy]) {
  const scale = Math.min(width / 1280, height / 720);
  return [Math.round((width - 1280 * scale) / 2 + fx * 1280 * scale),
          Math.round((height - 720 * scale) / 2 + fy * 720 * scale)];
}
const scaled = (page, point) => place(page.viewport(), point);
const tap = (page, fx, fy) => page.touchscreen.tap(...scaled(page, [fx, fy]));
const sleep = (seconds) => new Promise((r) => setTimeout(r, seconds * 1000));
const green = ([r, g, b]) => g > 180 && r < 120 && b < 120;
const differs = (a, b) => a.some((p, i) => p.some((c, k) => Math.abs(c - b[i][k]) > 40));

// The places of the 1280x720 layout the tests look at.
const at = {
  play: [0.4, 0.393],           // Home: Play, beside its label
  level1: [0.22, 0.18],         // the level grid: level 1 (unlocked from the start)
  level2Lock: [0.375, 0.222],   // the level grid: level 2's padlock
  nextWeapon: [0.758, 0.472],   // the weapon screen: ">"
  weaponPlay: [0.844, 0.917],   // the weapon screen: Play
  gotIt: [0.5, 0.486],          // the first tip's button
  ok: [0.5, 0.69],              // the briefing's OK
  fire: [0.86, 0.74],           // the HUD: Fire, above its label
  pause: [0.879, 0.083],        // the HUD: Pause, below its label
  sprint: [0.047, 0.708],       // the HUD: Sprint, left of its label
  health: [0.098, 0.361],       // the HUD: the health bar
  tally: [[0.942, 0.35], [0.975, 0.35], [0.975, 0.37], [0.97, 0.34]],  // the HUD: kills so far
  target: [0.5, 0.468],         // the first deer's health bar, straight ahead at the start
};

const person = {};  // the page a person plays in, shared by the tests that follow it through

test('the home screen draws its play button', async () => {
  Object.assign(person, await open());
  const [play] = await waitFor('the Play button', async () => {
    const p = await pixels(person.page, [at.play]);
    return orange(p[0]) && p;
  }, 120);
  assert.ok(orange(play));
  const shown = await person.page.evaluate(() => window.huntShownAt);
  console.log(`web: the home screen was up ${((Date.now() - person.started) / 1000).toFixed(1)} s ` +
              `after the page was asked for (first frame at ${(shown / 1000).toFixed(1)} s)`);
});

test('a tap on Privacy policy opens it in a new tab and the game stays', async () => {
  const { page, ctx } = person;
  const opened = ctx.waitForTarget((t) => t.type() === 'page' && /^https?:/.test(t.url()) &&
                                          !t.url().startsWith(base), { timeout: 20000 });
  await tap(page, 0.5, 0.818);
  const tab = await opened;
  // The game waits behind the new tab (a hidden page gets no frames) and goes on when it is back.
  await (await tab.page())?.close();
  await page.bringToFront();
  await sleep(1);
  assert.ok(orange((await pixels(page, [at.play]))[0]), 'the home screen is still up');
});

test('a tap on Play opens the level grid', async () => {
  const { page } = person;
  await tap(page, 0.5, 0.393);
  // Level 2's padlock is blue on an orange button; Home has orange there only.
  await waitFor('the level grid', async () => {
    const [lock, one] = await pixels(page, [at.level2Lock, at.level1]);
    return lock[2] > 150 && lock[2] > lock[0] && orange(one);
  }, 30);
});

test('a touch on the on-screen Fire button fires', async () => {
  const { page } = person;
  await tap(page, ...at.level1);
  await sleep(2);
  await tap(page, ...at.nextWeapon);  // the pistol, which has rounds to count
  await sleep(1);
  await tap(page, ...at.weaponPlay);
  await sleep(6);
  await tap(page, ...at.gotIt);
  // The briefing's OK works once its text is all there.
  await waitFor('the HUD', async () => {
    await tap(page, ...at.ok);
    await sleep(1);
    const [fire, pause] = await pixels(page, [at.fire, at.pause]);
    return orange(fire) && orange(pause);
  }, 60);
  const before = await pixels(page, [...at.tally, at.target]);
  assert.ok(green(before.at(-1)), `the first deer's health bar is full: ${before.at(-1)}`);
  // Two fingers at once: the Sprint button held while Fire is tapped.
  await page.touchscreen.touchStart(...scaled(page, at.sprint));
  await tap(page, ...at.fire);
  await page.touchscreen.touchEnd();
  const after = await waitFor('the shot to tell', async () => {
    const p = await pixels(page, [...at.tally, at.target]);
    return (differs(p.slice(0, -1), before.slice(0, -1)) || !green(p.at(-1))) && p;
  }, 10);
  assert.ok(after);
  assert.deepEqual(person.errors, []);
});

// The whole HUD is on the page at a small laptop's and a small phone's size: its corners' buttons
// and the health bar where the layout puts them, and a canvas as large as the page in pixels.
for (const [width, height] of [[1024, 640], [640, 360]]) {
  test(`the page at ${width}x${height} shows the whole HUD`, async () => {
    const { page } = person;
    await page.setViewport({ width, height, hasTouch: true, isMobile: false });
    await sleep(1.5);
    await page.screenshot({ path: `${process.env.WEB_SHOTS || '/tmp'}/hud-${width}x${height}.png` });
    const [fire, pause, sprint, health] =
      await pixels(page, [at.fire, at.pause, at.sprint, at.health]);
    assert.ok(orange(fire), `Fire at ${width}x${height}: ${fire}`);
    assert.ok(orange(pause), `Pause at ${width}x${height}: ${pause}`);
    assert.ok(orange(sprint), `Sprint at ${width}x${height}: ${sprint}`);
    assert.ok(green(health), `the health bar at ${width}x${height}: ${health}`);
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return [c.width, c.height, devicePixelRatio];
    });
    assert.deepEqual(canvas, [width * canvas[2], height * canvas[2], canvas[2]]);
  });
}

test('the bot completes level 1, the console says so, and a reload keeps it', async () => {
  const bot = await open('?autopilot&levels=1&seed=3');
  const line = await waitFor('level 1 complete', () =>
    bot.lines.find((l) => /^level 1 complete in /.test(l)), 300);
  const [frames, seconds] = await bot.page.evaluate(() =>
    [Module.huntFrames, (performance.now() - window.huntShownAt) / 1000]);
  await waitFor('the closing line', () => bot.lines.find((l) => / of 20 levels complete$/.test(l)), 30);
  assert.ok(bot.lines.includes('1 of 20 levels complete'), bot.lines.join('\n'));
  console.log(`web: "${line}" at ${(frames / seconds).toFixed(1)} frames a second`);

  // The same browser's storage, the page loaded anew: the bot plays on from level 2.
  const again = await open('?autopilot&levels=1&seed=3', { context: bot.ctx });
  await waitFor('level 2 complete', () => again.lines.find((l) => /^level 2 complete in /.test(l)), 300);
  await waitFor('the closing line', () => again.lines.includes('2 of 20 levels complete'), 30);
  assert.deepEqual([...bot.errors, ...again.errors], []);
  assert.ok(!again.lines.some((l) => /level 1 complete/.test(l)), again.lines.join('\n'));
});

test('a browser that keeps nothing is told once and the game goes on', async () => {
  // As a private window whose storage is switched off: IndexedDB refuses to open.
  const page = await open('', { before: () => {
    IDBFactory.prototype.open = function () { throw new DOMException('no storage', 'SecurityError'); };
  } });
  await waitFor('the Play button', async () => orange((await pixels(page.page, [at.play]))[0]), 120);
  const notice = await page.page.$eval('#notice', (n) => [n.style.display, n.textContent]);
  assert.equal(notice[0], 'block');
  assert.match(notice[1], /cannot be saved/);
  await tap(page.page, 0.5, 0.393);
  await waitFor('the level grid', async () => {
    const [lock] = await pixels(page.page, [at.level2Lock]);
    return lock[2] > 150 && lock[2] > lock[0];
  }, 30);
  assert.equal(page.lines.filter((l) => /could not be written to the browser/.test(l)).length, 1,
               page.lines.join('\n'));
  assert.deepEqual(page.errors, []);
});

test('a browser without WebGL 2 is told why the game cannot run', async () => {
  const bare = await launch(['--disable-webgl']);
  try {
    const page = await bare.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.goto(base, { waitUntil: 'load' });
    const [shown, text] = await page.$eval('#message', (m) => [m.style.display, m.textContent]);
    assert.equal(shown, 'flex');
    assert.match(text, /needs WebGL 2/);
    assert.equal(await page.evaluate(() => typeof window.Module), 'undefined');
    assert.deepEqual(errors, []);
  } finally {
    await bare.close();
  }
});
