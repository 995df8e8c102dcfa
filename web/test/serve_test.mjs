// web/serve.mjs against what a browser, a cache or a hostile client may send: the compressed
// copy the browser takes, 304s for a known ETag, a year for hashed files and a question for the
// page, ranges; and a 4xx, never a byte from outside the folder, for paths that try to leave it,
// malformed ranges and encodings nobody can serve.
//   node web/test/serve_test.mjs
import assert from "node:assert/strict";
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import zlib from "node:zlib";
import { serve } from "../serve.mjs";

const scratch = mkdtempSync(path.join(os.tmpdir(), "graverun-serve-test-"));
const root = path.join(scratch, "page");
mkdirSync(root);
const secret = "the file outside the page's folder";
writeFileSync(path.join(scratch, "secret.txt"), secret);
symlinkSync(path.join(scratch, "secret.txt"), path.join(root, "link-out.txt"));
const page = "<!doctype html><title>Graverun</title>".repeat(20);
writeFileSync(path.join(root, "index.html"), page);
writeFileSync(path.join(root, "index.html.br"), zlib.brotliCompressSync(page));
writeFileSync(path.join(root, "index.html.gz"), zlib.gzipSync(page));
const wasmName = "graverun.0123456789abcdef.wasm";
writeFileSync(path.join(root, wasmName), "0123456789");

const server = await serve(root);
const port = server.address().port;

// The path goes out exactly as written: no client-side clean-up of "..".
function get(rawPath, headers = {}, method = "GET") {
  return new Promise((resolve, reject) => {
    const request = http.request({ host: "127.0.0.1", port, path: rawPath, method, headers }, response => {
      const chunks = [];
      response.on("data", chunk => chunks.push(chunk));
      response.on("end", () => resolve({ status: response.statusCode, headers: response.headers,
        body: Buffer.concat(chunks) }));
    });
    request.on("error", reject);
    request.end();
  });
}

test("paths that leave the folder are refused and never show what is outside", async () => {
  for (const rawPath of ["/../secret.txt", "/..%2fsecret.txt", "/%2e%2e/secret.txt", "/..%5csecret.txt",
    "/%2e%2e%2f%2e%2e%2fetc%2fpasswd", "//../secret.txt", "/link-out.txt", "/index.html%00.txt",
    "/%E0%A4%A", "/..\\secret.txt"]) {
    const answer = await get(rawPath);
    assert.ok(answer.status >= 400 && answer.status < 500, `${rawPath}: ${answer.status}`);
    assert.ok(!answer.body.toString().includes(secret), `${rawPath} showed the file outside`);
  }
});

test("the browser gets the best encoding it takes, a 406 when it takes none", async () => {
  const cases = [
    [undefined, 200, undefined],
    ["br, gzip", 200, "br"],
    ["gzip;q=1, br;q=0.5", 200, "gzip"],
    ["gzip", 200, "gzip"],
    ["x-unknown", 200, undefined],
    ["*", 200, "br"],
    ["x-unknown, identity;q=0", 406, undefined],
    ["*;q=0", 406, undefined],
    ["br;q=abc", 400, undefined],
    ["br;;", 400, undefined],
  ];
  for (const [accepted, status, encoding] of cases) {
    const answer = await get("/", accepted === undefined ? {} : { "Accept-Encoding": accepted });
    assert.equal(answer.status, status, `Accept-Encoding ${accepted}`);
    if (status !== 200) continue;
    assert.equal(answer.headers["content-encoding"], encoding, `Accept-Encoding ${accepted}`);
    assert.equal(answer.headers.vary, "Accept-Encoding");
    const body = encoding === "br" ? zlib.brotliDecompressSync(answer.body)
      : encoding === "gzip" ? zlib.gunzipSync(answer.body) : answer.body;
    assert.equal(body.toString(), page, `Accept-Encoding ${accepted}`);
  }
});

test("strong ETags answer with 304; hashed files are kept a year, the page is asked again", async () => {
  const pageAnswer = await get("/index.html", { "Accept-Encoding": "br" });
  assert.equal(pageAnswer.headers["cache-control"], "no-cache");
  assert.match(pageAnswer.headers.etag, /^"[^"]+"$/);
  const again = await get("/index.html", { "Accept-Encoding": "br", "If-None-Match": pageAnswer.headers.etag });
  assert.equal(again.status, 304);
  assert.equal(again.body.length, 0);
  const otherEncoding = await get("/index.html", { "Accept-Encoding": "gzip", "If-None-Match": pageAnswer.headers.etag });
  assert.equal(otherEncoding.status, 200, "an ETag names one encoding's bytes");
  const wasm = await get(`/${wasmName}`);
  assert.equal(wasm.headers["content-type"], "application/wasm");
  assert.equal(wasm.headers["cache-control"], "public, max-age=31536000, immutable");
});

test("ranges: one range is served, malformed ones get a 400, ranges past the end a 416", async () => {
  const cases = [
    ["bytes=2-5", 206, "2345", "bytes 2-5/10"],
    ["bytes=7-", 206, "789", "bytes 7-9/10"],
    ["bytes=-3", 206, "789", "bytes 7-9/10"],
    ["bytes=8-100", 206, "89", "bytes 8-9/10"],
    ["bytes=5-2", 400],
    ["bytes=abc", 400],
    ["bytes=-", 400],
    ["items=0-1", 400],
    ["bytes=0-1,4-5", 400],
    ["bytes=10-", 416],
    ["bytes=-0", 416],
  ];
  for (const [range, status, body, contentRange] of cases) {
    const answer = await get(`/${wasmName}`, { Range: range });
    assert.equal(answer.status, status, `Range ${range}`);
    if (body === undefined) continue;
    assert.equal(answer.body.toString(), body, `Range ${range}`);
    assert.equal(answer.headers["content-range"], contentRange, `Range ${range}`);
  }
});

test("only GET and HEAD are served; a missing file is a 404", async () => {
  assert.equal((await get("/index.html", {}, "POST")).status, 405);
  const head = await get("/index.html", {}, "HEAD");
  assert.equal(head.status, 200);
  assert.equal(head.body.length, 0);
  assert.equal((await get("/no-such-file.js")).status, 404);
});

test.after(() => {
  server.close();
  rmSync(scratch, { recursive: true, force: true });
});
