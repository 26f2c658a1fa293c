// The site served on 127.0.0.1 at a port the system picks, as any static web
// host would: files only, with their types. Needs nothing beyond node.
//
//   node scripts/web/serve.mjs SITE
//
// prints the address as its first line and serves until ended (Ctrl+C).

import { readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const Types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.ttf': 'font/ttf',
  '.txt': 'text/plain; charset=utf-8',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
};

// Serves the folder Root; resolves to its address and a close function.
export async function serve(root) {
  const top = resolve(root);
  const server = createServer((request, response) => {
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      response.writeHead(400).end(); // a malformed escape must not end the server
      return;
    }
    const file = normalize(join(top, path.endsWith('/') ? `${path}index.html` : path));
    if (!file.startsWith(top + sep) || !statSync(file, { throwIfNoEntry: false })?.isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': Types[extname(file)] ?? 'application/octet-stream' });
    response.end(readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [root] = process.argv.slice(2);
  if (!root || !statSync(root, { throwIfNoEntry: false })?.isDirectory()) {
    console.error('usage: serve.mjs SITE (a folder)');
    process.exit(2);
  }
  const { url } = await serve(resolve(root));
  console.log(url);
}
