// Numbers read and written by the node build exactly as by the desktop build: the web build's
// floating-point to_chars and from_chars are its own (web/compat/charconv), and scenario scripts
// and the store compare numbers by their text. Each value is set through `hunt prefs set` by
// each build and read back through `hunt prefs get`; status and text must agree.
//
//   node --test web/tests/numbers.test.mjs   (HUNT_BINARY: the desktop program, WEB_NODE: hunt-node.js)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const desktop = [process.env.HUNT_BINARY || 'build/hunt'];
const web = ['node', '--no-experimental-fetch', process.env.WEB_NODE || 'build-web/hunt-node.js'];

function run(program, args) {
  const [command, ...rest] = program;
  const r = spawnSync(command, [...rest, ...args], { encoding: 'utf8' });
  return { status: r.status, out: r.stdout, err: r.stderr.replace(/\S*\/store-[^ ]*/g, 'STORE') };
}

// Round values, the float's edges, values whose shortest text is long, forms a reader refuses.
const values = ['0', '-0', '0.1', '2.5', '-0.5', '0.30000001', '1e-5', '9.99999e-6', '1e-7',
  '123456789', '16777217', '99999.99', '1e15', '3.4028235e38', '1.17549435e-38', '1e-45',
  '1e39', '-1e39', '1e-50', 'abc', '+1', ' 1', '0x10', '1.5e', '.5', '5.', 'inf', 'nan', ''];

test('the node build sets and reads every number as the desktop build does', () => {
  const folder = mkdtempSync(join(tmpdir(), 'hunt-numbers-'));
  try {
    for (const value of values) {
      const results = [desktop, web].map((program, i) => {
        const store = join(folder, `store-${i}.db`);
        const set = run(program, ['--store', store, 'prefs', 'set', 'k', 'float', value]);
        const get = run(program, ['--store', store, 'prefs', 'get', 'k', 'float']);
        return { set, get };
      });
      assert.deepEqual(results[1], results[0], `the value "${value}"`);
    }
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});
