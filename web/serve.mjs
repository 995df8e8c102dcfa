// Serves a folder on 127.0.0.1 (scripts/web.sh serves the page with it, the browser test too).
//   node web/serve.mjs --root build/web [--port 8016]
// A file goes out as its Brotli or gzip copy beside it (file.br, file.gz) when the browser takes
// that encoding. Every answer carries a strong ETag of the bytes sent, and a request naming it
// gets a 304. Files with a content hash in their name ("graverun.0123456789abcdef.wasm") never
// change and may be kept for a year; everything else (the page that names them, the service
// worker, the manifest) is asked for again on every visit.
import { createHash } from "node:crypto";
import { createReadStream, promises as fs } from "node:fs";
import http from "node:http";
import path from "node:path";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
  ".ico": "image/x-icon",
};

// Best first: the order the server prefers among the encodings a browser accepts equally.
const encodings = [
  { name: "br", suffix: ".br" },
  { name: "gzip", suffix: ".gz" },
  { name: "identity", suffix: "" },
];

export const hashedName = /\.[0-9a-f]{16}\.[a-z]+$/;
const immutable = "public, max-age=31536000, immutable";

class BadRequest extends Error {
  constructor(status, message) {
    super(message);
    this.status = status;
  }
}

// Accept-Encoding as a map of coding to weight ("br;q=1.0, gzip;q=0.5, *;q=0"). Throws a 400 on
// a header that is not a list of codings with optional weights.
export function parseAcceptEncoding(header) {
  const weights = new Map();
  if (header === undefined) return weights;
  for (const part of header.split(",")) {
    const item = part.trim();
    if (item === "") continue;
    const match = /^([A-Za-z0-9!#$%&'*+.^_`|~-]+)\s*(?:;\s*q\s*=\s*(0(?:\.\d{0,3})?|1(?:\.0{0,3})?))?$/
      .exec(item);
    if (!match) throw new BadRequest(400, `malformed Accept-Encoding: ${header}`);
    weights.set(match[1].toLowerCase(), match[2] === undefined ? 1 : Number(match[2]));
  }
  return weights;
}

// The encoding to send among those present, or a 406 when the browser refuses all of them
// (an unknown coding alone still leaves identity, unless "identity;q=0" or "*;q=0" says no).
function chooseEncoding(weights, present) {
  const weightOf = name => {
    if (weights.has(name)) return weights.get(name);
    if (weights.has("*")) return weights.get("*");
    return name === "identity" ? 1 : 0;
  };
  let best = null;
  for (const encoding of encodings) {
    if (!present.has(encoding.name)) continue;
    const weight = weightOf(encoding.name);
    if (weight > 0 && (best === null || weight > best.weight)) best = { ...encoding, weight };
  }
  if (!best) throw new BadRequest(406, "no acceptable encoding");
  return best;
}

// One "bytes=first-last" range of a body of `size` bytes as [start, end) or null for no Range
// header. A header that is not one such range is a 400; one past the end of the body a 416.
export function parseRange(header, size) {
  if (header === undefined) return null;
  const match = /^bytes=(\d*)-(\d*)$/.exec(header.trim());
  if (!match || (match[1] === "" && match[2] === ""))
    throw new BadRequest(400, `malformed Range: ${header}`);
  let start;
  let end;
  if (match[1] === "") {
    const suffix = Number(match[2]);
    start = Math.max(0, size - suffix);
    end = size;
    if (suffix === 0) throw new BadRequest(416, "empty suffix range");
  } else {
    start = Number(match[1]);
    if (match[2] !== "" && Number(match[2]) < start) throw new BadRequest(400, `malformed Range: ${header}`);
    if (start >= size) throw new BadRequest(416, `range past the end: ${header}`);
    end = match[2] === "" ? size : Math.min(Number(match[2]) + 1, size);
  }
  return [start, end];
}

// The file a request names inside `base` (already resolved through links). Anything that would
// leave the folder, or a path that cannot be decoded, is refused before the disk is asked.
async function resolveInside(base, pathname) {
  let decoded;
  try {
    decoded = decodeURIComponent(pathname);
  } catch {
    throw new BadRequest(400, "malformed path");
  }
  if (decoded.includes("\0") || decoded.includes("\\")) throw new BadRequest(400, "malformed path");
  const parts = decoded.split("/");
  if (parts.includes("..")) throw new BadRequest(403, "outside the page's folder");
  const wanted = path.join(base, ...parts);
  const file = decoded.endsWith("/") ? path.join(wanted, "index.html") : wanted;
  if (!file.startsWith(base + path.sep)) throw new BadRequest(403, "outside the page's folder");
  // A link inside the folder may still point out of it.
  let real;
  try {
    real = await fs.realpath(file);
  } catch {
    return null;
  }
  if (!real.startsWith(base + path.sep)) throw new BadRequest(403, "outside the page's folder");
  return real;
}

// Strong ETags, one per file and encoding, remade when the file changes.
const etags = new Map();
async function etagOf(file, info) {
  const key = `${file}:${info.size}:${info.mtimeMs}`;
  let tag = etags.get(key);
  if (!tag) {
    const hash = createHash("sha256").update(await fs.readFile(file)).digest("base64url");
    tag = `"${hash.slice(0, 22)}"`;
    etags.set(key, tag);
  }
  return tag;
}

function matchesEtag(header, etag) {
  if (header === undefined) return false;
  return header.split(",").some(item => {
    const tag = item.trim().replace(/^W\//, "");
    return tag === "*" || tag === etag;
  });
}

async function statFile(file) {
  try {
    const info = await fs.stat(file);
    return info.isFile() ? info : null;
  } catch {
    return null;
  }
}

// Set one by one rather than through writeHead, so that they can be read back once sent.
function setHeaders(response, headers) {
  for (const [name, value] of Object.entries(headers)) response.setHeader(name, value);
}

async function answer(base, request, response) {
  if (request.method !== "GET" && request.method !== "HEAD")
    throw new BadRequest(405, `${request.method} is not served`);
  const url = new URL(request.url, "http://127.0.0.1");
  const file = await resolveInside(base, url.pathname);
  const info = file && (await statFile(file));
  if (!info) {
    response.setHeader("Content-Type", "text/plain");
    response.writeHead(404).end("not found\n");
    return;
  }
  const present = new Map([["identity", info]]);
  for (const { name, suffix } of encodings.slice(0, -1)) {
    const copy = await statFile(file + suffix);
    if (copy) present.set(name, copy);
  }
  const encoding = chooseEncoding(parseAcceptEncoding(request.headers["accept-encoding"]), present);
  const sent = file + encoding.suffix;
  const sentInfo = present.get(encoding.name);
  const headers = {
    "Content-Type": types[path.extname(file)] || "application/octet-stream",
    "Cache-Control": hashedName.test(path.basename(file)) ? immutable : "no-cache",
    ETag: await etagOf(sent, sentInfo),
    "Accept-Ranges": "bytes",
  };
  if (present.size > 1) headers.Vary = "Accept-Encoding";
  if (encoding.name !== "identity") headers["Content-Encoding"] = encoding.name;
  if (matchesEtag(request.headers["if-none-match"], headers.ETag)) {
    setHeaders(response, headers);
    response.writeHead(304).end();
    return;
  }
  const range = parseRange(request.headers.range, sentInfo.size);
  const [start, end] = range ?? [0, sentInfo.size];
  headers["Content-Length"] = end - start;
  if (range) headers["Content-Range"] = `bytes ${start}-${end - 1}/${sentInfo.size}`;
  setHeaders(response, headers);
  response.writeHead(range ? 206 : 200);
  if (request.method === "HEAD" || end === start) {
    response.end();
    return;
  }
  createReadStream(sent, { start, end: end - 1 }).pipe(response);
}

// What one answer sent: its path, status, encoding and bytes (headers and body), for a caller
// that counts what went over the wire.
function reportWhenSent(request, response, onResponse) {
  response.on("finish", () => {
    const headers = response.getHeaders();
    const headerBytes = Object.entries(headers).reduce(
      (sum, [name, value]) => sum + name.length + String(value).length + 4, 17);
    const bodyBytes = request.method === "HEAD" ? 0 : Number(headers["content-length"] ?? 0);
    onResponse({ path: request.url, status: response.statusCode,
      encoding: headers["content-encoding"] ?? "identity", bytes: headerBytes + bodyBytes });
  });
}

// Starts serving `root`; resolves to the server once it listens (port 0 picks a free one).
// `onResponse` hears of every answer sent.
export async function serve(root, port = 0, { onResponse } = {}) {
  const base = await fs.realpath(path.resolve(root));
  const server = http.createServer((request, response) => {
    if (onResponse) reportWhenSent(request, response, onResponse);
    answer(base, request, response).catch(error => {
      const status = error instanceof BadRequest ? error.status : 500;
      if (response.headersSent) {
        response.destroy();
        return;
      }
      const text = `${error.message}\n`;
      response.setHeader("Content-Type", "text/plain");
      response.setHeader("Content-Length", Buffer.byteLength(text));
      response.writeHead(status).end(text);
    });
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => resolve(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const at = args.indexOf(name);
    return at >= 0 && at + 1 < args.length ? args[at + 1] : fallback;
  };
  const server = await serve(option("--root", "build/web"), Number(option("--port", "8016")));
  console.log(`web: the game is at http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
}
