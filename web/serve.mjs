// Serves the built page from a folder on one address, for a browser on this machine (or a phone
// on the same network when bound to every address). Files go out gzipped when the browser takes
// it, so a phone downloads the program and the scenes at a fraction of their size.
//
//   node web/serve.mjs FOLDER [--host H] [--port P]
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json', '.png': 'image/png',
};

export function serve(folder, { host = '127.0.0.1', port = 0 } = {}) {
  const root = resolve(folder);
  const zipped = new Map();  // path -> [mtime, gzipped bytes]
  const server = createServer(async (request, response) => {
    try {
      const path = decodeURIComponent(new URL(request.url, 'http://page').pathname);
      let file = normalize(join(root, path));
      if (!file.startsWith(root)) throw new Error('outside');
      if ((await stat(file)).isDirectory()) file = join(file, 'index.html');
      const info = await stat(file);
      let body = await readFile(file);
      const headers = { 'Content-Type': types[extname(file)] || 'application/octet-stream',
                        'Cache-Control': 'no-cache' };
      if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
        const kept = zipped.get(file);
        if (!kept || kept[0] !== info.mtimeMs) zipped.set(file, [info.mtimeMs, gzipSync(body)]);
        body = zipped.get(file)[1];
        headers['Content-Encoding'] = 'gzip';
      }
      headers['Content-Length'] = body.length;
      response.writeHead(200, headers);
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found\n');
    }
  });
  return new Promise((done) => server.listen(port, host, () => done(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const at = args.indexOf(name);
    return at >= 0 ? args[at + 1] : fallback;
  };
  const host = option('--host', '127.0.0.1');
  const server = await serve(args[0], { host, port: Number(option('--port', 8080)) });
  const { port } = server.address();
  console.log(`web: the game is at http://${host === '0.0.0.0' ? '127.0.0.1' : host}:${port}/` +
              (host === '0.0.0.0' ? ' (and at this machine\'s address on the network)' : ''));
  const stop = () => server.close(() => process.exit(0));
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
}
