// Writes the page that is served from what the linker made (graverun.js, .wasm and .data):
//   node web/finish_page.mjs --built build/web-build/page-link --sources web --page build/web
//     [--no-compression]
// The three build outputs get content-hashed names (graverun.<16 hex>.wasm), so a browser may
// keep them for a year and two builds never share a name. index.html names them, with their
// sizes for the loading bar; sw.js, the service worker, lists them under the build's version;
// the manifest, the icons and the favicon come along; each text or binary file gets a Brotli
// (.br) and a gzip (.gz) copy beside it for the server to send. The previous build's hashed
// files are removed. --no-compression leaves the copies out (the browser test's second build).
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { copyFileSync, existsSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync,
  writeFileSync } from "node:fs";
import path from "node:path";

const args = process.argv.slice(2);
const option = name => {
  const at = args.indexOf(name);
  if (at < 0 || at + 1 >= args.length) {
    console.error(`finish_page: ${name} DIR is missing`);
    process.exit(2);
  }
  return args[at + 1];
};
const built = option("--built");
const sources = option("--sources");
const page = option("--page");
const compress = !args.includes("--no-compression");

const hashOf = bytes => createHash("sha256").update(bytes).digest("hex").slice(0, 16);
mkdirSync(page, { recursive: true });

// The hashed build outputs.
const outputs = {};
for (const extension of ["js", "wasm", "data"]) {
  const from = path.join(built, `graverun.${extension}`);
  const bytes = readFileSync(from);
  const name = `graverun.${hashOf(bytes)}.${extension}`;
  outputs[extension] = { name, size: bytes.length };
  if (!existsSync(path.join(page, name))) copyFileSync(from, path.join(page, name));
}
const current = new Set(Object.values(outputs).map(output => output.name));
for (const file of readdirSync(page)) {
  const match = /^(graverun\.[0-9a-f]{16}\.[a-z]+)(\.br|\.gz)?$/.exec(file);
  if (match && !current.has(match[1])) rmSync(path.join(page, file));
}

// The files that are the same in every build, under fixed names.
const fixed = ["manifest.webmanifest", "icons/icon-192.png", "icons/icon-512.png", "favicon.ico"];
mkdirSync(path.join(page, "icons"), { recursive: true });
for (const file of fixed) {
  const from = file === "favicon.ico" ? path.join(sources, "icons", file) : path.join(sources, file);
  copyFileSync(from, path.join(page, file));
}

// The version names the whole set: any change to any file makes a new one.
const versionHash = createHash("sha256");
for (const output of Object.values(outputs)) versionHash.update(output.name);
for (const file of [...fixed, "index.html", "service-worker.js"]) {
  const from = file === "favicon.ico" ? path.join(sources, "icons", file) : path.join(sources, file);
  versionHash.update(readFileSync(from));
}
const version = versionHash.digest("hex").slice(0, 16);

const build = { version, js: outputs.js.name, wasm: outputs.wasm, data: outputs.data };
const fill = (template, values) => template.replace(/@([A-Z_]+)@/g, (all, key) => {
  if (!(key in values)) throw new Error(`finish_page: no value for ${all}`);
  return values[key];
});
writeFileSync(path.join(page, "index.html"),
  fill(readFileSync(path.join(sources, "index.html"), "utf8"), { BUILD: JSON.stringify(build) }));
const precached = ["./", ...Object.values(outputs).map(output => output.name), ...fixed];
writeFileSync(path.join(page, "sw.js"),
  fill(readFileSync(path.join(sources, "service-worker.js"), "utf8"),
    { VERSION: JSON.stringify(version), FILES: JSON.stringify(precached) }));

// Compressed copies, remade only when older than the file (a hashed file never changes).
const compressible = [...current, "index.html", "sw.js", "manifest.webmanifest", "favicon.ico"];
for (const file of compressible) {
  const source = path.join(page, file);
  for (const suffix of [".br", ".gz"]) {
    const copy = source + suffix;
    if (!compress) {
      rmSync(copy, { force: true });
      continue;
    }
    if (existsSync(copy) && statSync(copy).mtimeMs >= statSync(source).mtimeMs) continue;
    if (suffix === ".br") execFileSync("brotli", ["-q", "11", "-f", "-o", copy, source]);
    else writeFileSync(copy, execFileSync("gzip", ["-9", "-n", "-c", source], { maxBuffer: 1 << 28 }));
    // A copy no smaller than the file (an icon already compressed) is not worth a choice.
    if (statSync(copy).size >= statSync(source).size) rmSync(copy);
  }
}
console.log(`finish_page: build ${version} in ${page} (${outputs.wasm.name}, ${outputs.data.name})`);
