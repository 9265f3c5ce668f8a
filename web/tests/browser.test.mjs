// The web build in a real browser: Debian's Chromium, headless, on the page served from this
// machine, driven through puppeteer-core (installed by scripts/setup next to the web cache).
//
//   node --test web/tests/browser.test.mjs       (WEB_SITE names the built page's folder)
//
// Screens are told apart by their pixels at places the 1280x720 layout puts them, scaled to the
// page: the layout scales that reference to any page, so the same fractions hold at every size.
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

before(async () => {
  server = await serve(site);
  base = `http://127.0.0.1:${server.address().port}/`;
  const args = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist',
                '--autoplay-policy=no-user-gesture-required', '--mute-audio'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args,
                                     protocolTimeout: 600000 });
});

after(async () => {
  await browser?.close();
  await new Promise((done) => server ? server.close(done) : done());
});

// A page of its own (its own storage), its console lines and uncaught errors kept.
async function open(query, { width = 1280, height = 720, touch = true, context } = {}) {
  const ctx = context || await browser.createBrowserContext();
  const page = await ctx.newPage();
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
  const png = decodePng(shot);
  return points.map(([fx, fy]) => {
    const x = Math.min(png.width - 1, Math.round(fx * png.width));
    const y = Math.min(png.height - 1, Math.round(fy * png.height));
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

export { open, waitFor, pixels, orange };
