// The site server (scripts/web/serve.mjs) against hostile requests: each path
// and method of the table gets its status, and the server still answers
// afterwards.
//
//   node tests/web/serve.mjs

import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { serve } from '../../scripts/web/serve.mjs';

// A site with a page and an empty folder, beside a file it must not give away.
const work = mkdtempSync(join(tmpdir(), 'pvorbel-serve-'));
const site = join(work, 'site');
mkdirSync(join(site, 'empty'), { recursive: true });
writeFileSync(join(site, 'index.html'), '<!doctype html><title>t</title>');
writeFileSync(join(work, 'secret.txt'), 'not to be served');

let server;
before(async () => {
  server = await serve(site);
});
after(async () => {
  await server?.close();
  rmSync(work, { recursive: true, force: true });
});

// One request with the path as written, not normalized by a URL parser.
function ask(method, path) {
  return new Promise((resolve, reject) => {
    const { hostname, port } = new URL(server.url);
    const req = request({ hostname, port, method, path, agent: false }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () =>
        resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }),
      );
    });
    req.on('error', reject);
    req.end();
  });
}

test('every hostile path and method gets its status, and the server goes on', async () => {
  const rows = [
    ['GET', '/', 200],
    ['GET', '/index.html', 200],
    ['GET', '/index.html?x=1#y', 200],
    ['HEAD', '/index.html', 200],
    ['GET', '/missing.html', 404],
    ['GET', '/index.html/', 404], // a file taken for a folder
    ['GET', '/index.html/x', 404],
    ['GET', '/empty', 404], // a folder
    ['GET', '/empty/', 404], // a folder without a page
    ['GET', `/${'a'.repeat(300)}`, 404], // a file name too long for the system
    ['GET', `/${'a/'.repeat(3000)}`, 404], // a path too long for the system
    ['GET', '/..%2fsecret.txt', 404],
    ['GET', '/%2e%2e/secret.txt', 404],
    ['GET', '/../secret.txt', 404],
    ['GET', '/%00', 400],
    ['GET', '/index.html%00.txt', 400],
    ['GET', '/%E0%A4%A', 400], // a malformed escape
    ['GET', '/%FF', 400], // an escape that is no UTF-8
    ['POST', '/index.html', 405],
    ['PUT', '/index.html', 405],
    ['DELETE', '/index.html', 405],
    ['OPTIONS', '/', 405],
    ['GET', `/${'x'.repeat(20000)}`, 431], // beyond node's limit for a request's head
  ];
  for (const [method, path, status] of rows) {
    const got = await ask(method, path);
    const shown = `${method} ${path.length > 40 ? `${path.slice(0, 40)}...` : path}`;
    assert.equal(got.status, status, shown);
    if (status === 405) assert.equal(got.headers.allow, 'GET, HEAD', shown);
    if (status === 200) {
      assert.equal(got.headers['content-type'], 'text/html; charset=utf-8', shown);
      assert.equal(got.body.toString(), method === 'HEAD' ? '' : '<!doctype html><title>t</title>', shown);
    }
  }
  const last = await ask('GET', '/');
  assert.equal(last.status, 200);
  assert.match(last.body.toString(), /<title>t<\/title>/);
});
