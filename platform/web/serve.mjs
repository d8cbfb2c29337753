// Read first: a small static server for the web build's site folder, as a
// web host would serve it: the right types (application/wasm lets the browser
// compile while it downloads), gzip for clients that take it (every file
// compressed before the first request, as a host serves precompressed files,
// and again when it changes), no caching between builds.
//   node serve.mjs SITE [PORT]   (PORT 0 picks a free one; the address is printed)
// The browser test imports serve() to run one on a free port.
import { createServer } from 'node:http';
import { readdir, readFile, stat } from 'node:fs/promises';
import { gzipSync } from 'node:zlib';
import { extname, join, normalize, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.json': 'application/json', '.css': 'text/css',
};

const compressible = (file) => extname(file) !== '.png';

export async function serve(siteDir, port = 0, host = '127.0.0.1') {
  const root = resolve(siteDir);
  const gzipped = new Map(); // path -> {mtimeMs, body}
  for (const name of await readdir(root)) {
    const file = join(root, name);
    const info = await stat(file);
    if (info.isFile() && compressible(file))
      gzipped.set(file, { mtimeMs: info.mtimeMs, body: gzipSync(await readFile(file), { level: 9 }) });
  }
  const server = createServer(async (req, res) => {
    try {
      const url = new URL(req.url, 'http://localhost');
      let path = normalize(decodeURIComponent(url.pathname));
      if (path.endsWith('/')) path += 'index.html';
      const file = join(root, path);
      if (!file.startsWith(root + '/')) { res.writeHead(403).end(); return; }
      const info = await stat(file);
      const headers = { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
      let body;
      if (/\bgzip\b/.test(req.headers['accept-encoding'] || '') && compressible(file)) {
        let kept = gzipped.get(file);
        if (!kept || kept.mtimeMs !== info.mtimeMs)
          gzipped.set(file, (kept = { mtimeMs: info.mtimeMs, body: gzipSync(await readFile(file), { level: 9 }) }));
        body = kept.body;
        headers['Content-Encoding'] = 'gzip';
      } else {
        body = await readFile(file);
      }
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    }
  });
  return await new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => ok(server));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [site, port] = process.argv.slice(2);
  if (!site) { console.error('usage: node serve.mjs SITE [PORT]'); process.exit(2); }
  const server = await serve(site, Number(port ?? 8000));
  console.log(`Frostfruit is served at http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
}
