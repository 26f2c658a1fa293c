// The site served on 127.0.0.1 at a port the system picks, as any static web
// host would: files only, with their types, for GET and HEAD. Needs nothing
// beyond node.
//
//   node scripts/web/serve.mjs SITE
//
// prints the address as its first line and serves until ended (Ctrl+C).
//
// Whatever a request holds, the server answers it and goes on: a path that
// cannot be decoded or holds a null byte gets 400; one that leads outside the
// site, to no file, or that the system cannot resolve (a file name too long,
// a file taken for a folder) gets 404; any other method 405. Files are
// streamed, so that a large one holds up no other request.

import { createReadStream, statSync } from 'node:fs';
import { stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { pipeline } from 'node:stream/promises';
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
  '.webmanifest': 'application/manifest+json',
};

// The file a request's path names under top, or its status when there is
// none: 400 for a path that is malformed, 404 for one that names no file.
async function fileFor(top, url) {
  let path;
  try {
    path = decodeURIComponent(new URL(url, 'http://localhost').pathname);
  } catch {
    return { status: 400 };
  }
  if (path.includes('\0')) return { status: 400 };
  const file = normalize(join(top, path.endsWith('/') ? `${path}index.html` : path));
  if (!file.startsWith(top + sep)) return { status: 404 };
  try {
    const info = await stat(file);
    return info.isFile() ? { file, size: info.size } : { status: 404 };
  } catch {
    return { status: 404 };
  }
}

async function answer(top, request, response) {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  const found = await fileFor(top, request.url);
  if (!found.file) {
    response.writeHead(found.status).end();
    return;
  }
  response.writeHead(200, {
    'Content-Type': Types[extname(found.file)] ?? 'application/octet-stream',
    'Content-Length': found.size,
  });
  if (request.method === 'HEAD') {
    response.end();
    return;
  }
  await pipeline(createReadStream(found.file), response);
}

// Serves the folder Root; resolves to its address and a close function.
export async function serve(root) {
  const top = resolve(root);
  const server = createServer((request, response) => {
    answer(top, request, response).catch(() => {
      // A file that went away or failed mid-read: the client gets what was
      // sent so far, or a bare 500, and the server goes on.
      if (!response.headersSent) response.writeHead(500).end();
      else response.destroy();
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () =>
      new Promise((resolve) => {
        server.close(resolve);
        server.closeAllConnections();
      }),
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
