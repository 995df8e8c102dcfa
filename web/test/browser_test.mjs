// The page in headless Chromium, as a player on a phone would meet it (390x844 and 412x915 CSS
// pixels at 3x, touch, a phone's user agent, sound only after a tap): the first visit over a
// phone's link (10 Mbit/s, 150 ms) moves compressed files, shows the title and a loading bar that
// rises, and draws its first frame within 4 s; the first tap starts the sound and takes the full
// screen; a tap starts the level and so does a mouse click; the bot plays into the first fight
// until a zombie dies and the game vibrates; the picture is not blank; the progress outlives a
// closed tab and a reload, and a reload moves next to nothing; a corrupt stored file is set aside
// as on the desktop; the manifest and icons are whole; with the server gone the game still
// starts, and a new build replaces the old whole; the safe area reaches the game, whose start
// screen and HUD keep clear of the notch, whole and apart; a phone held sideways pauses behind a
// notice; without WebGL 2, or with its context lost, the page says so;
// a second tab finds the game open and can take it over, the first then saving nothing more;
// saves that fail are shown and tried again.
//   node web/test/browser_test.mjs --page build/web [--built DIR] [--out DIR] [--fight-seconds 300]
// --built is the linker's output folder of the page (page-link/), from which the test makes a
// second build.
import { execFileSync } from "node:child_process";
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync }
  from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { Browser } from "./chromium.mjs";
import { decodePng, pictureContent } from "./png.mjs";
import { serve } from "../serve.mjs";

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 && at + 1 < args.length ? args[at + 1] : fallback;
};
const pageDir = option("--page", "build/web");
const outDir = option("--out", path.join(path.dirname(pageDir), "web-test"));
const builtDir = option("--built", null);
const fightSeconds = Number(option("--fight-seconds", "300"));
mkdirSync(outDir, { recursive: true });

// Phones held upright, at 3 pixels per CSS pixel.
const phones = [
  { width: 390, height: 844, deviceScaleFactor: 3, mobile: true },
  { width: 412, height: 915, deviceScaleFactor: 3, mobile: true },
];
const viewport = phones[0];
const phoneAgent = "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) " +
  "Chrome/156.0.0.0 Mobile Safari/537.36";
// A phone's link: 10 Mbit/s down, 150 ms there and back.
const phoneLink = { offline: false, latency: 150, downloadThroughput: 10e6 / 8, uploadThroughput: 5e6 / 8 };
const noThrottle = { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 };
// The canvas draws at most 2 pixels per CSS pixel (the engine's WebCanvasOptions).
const drawnRatio = dpr => Math.min(dpr, 2);
const sleep = ms => new Promise(r => setTimeout(r, ms));

const failures = [];
const check = (ok, what) => {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures.push(what);
  return ok;
};

// The game's vibrations are recorded as they reach the browser.
const recordVibrations = `(() => {
  const vibrate = navigator.vibrate ? navigator.vibrate.bind(navigator) : () => false;
  window.graverunVibrations = [];
  navigator.vibrate = pattern => { window.graverunVibrations.push(pattern); return vibrate(pattern); };
})()`;

async function openTab(browser, phone = viewport) {
  const page = await browser.newPage();
  await page.send("Runtime.enable");
  await page.send("Page.enable");
  await page.send("Network.enable");
  await page.send("Emulation.setDeviceMetricsOverride", phone);
  await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  await page.send("Emulation.setUserAgentOverride", { userAgent: phoneAgent, platform: "Linux armv8l" });
  await page.send("Page.addScriptToEvaluateOnNewDocument", { source: recordVibrations });
  return page;
}

// The loading screen's text, sampled until it is gone: what a person watching it would read.
async function watchLoading(page, seconds) {
  const seen = [];
  for (const end = Date.now() + seconds * 1000; Date.now() < end;) {
    const text = await page.evaluate(`(() => {
      const cover = document.getElementById("loading");
      if (!cover) return window.graverunFirstFrameMs === undefined ? null : "gone";
      return cover.querySelector("h1").textContent + " / " +
        document.getElementById("loading-state").textContent;
    })()`).catch(() => null);
    if (text !== null && seen[seen.length - 1] !== text) seen.push(text);
    if (text === "gone") break;
    await sleep(40);
  }
  return seen;
}

const audioState = page => page.evaluate(`(() => {
  const audio = Module.graverunAudio;
  return { state: audio.context.state, ahead: audio.next - audio.context.currentTime };
})()`);

const visible = (page, id) => page.evaluate(`(() => {
  const element = document.getElementById(${JSON.stringify(id)});
  return !!element && getComputedStyle(element).display !== "none" && !element.hidden;
})()`);

const stored = (page, file) => page.evaluate(`(() => {
  try { return new TextDecoder().decode(Module.FS.readFile(${JSON.stringify(file)})); }
  catch (e) { return null; }
})()`);

// The copy of a data file in the browser's own storage (IndexedDB, as IDBFS keeps it), read
// past the page's file system.
const storedInBrowser = (page, file) => page.evaluate(`new Promise(resolve => {
  const open = indexedDB.open("/graverun");
  open.onerror = () => resolve(null);
  open.onsuccess = () => {
    const db = open.result;
    if (!db.objectStoreNames.contains("FILE_DATA")) { db.close(); return resolve(null); }
    const get = db.transaction(["FILE_DATA"], "readonly").objectStore("FILE_DATA")
      .get(${JSON.stringify(file)});
    get.onsuccess = () => {
      db.close();
      resolve(get.result && get.result.contents ? new TextDecoder().decode(get.result.contents) : null);
    };
    get.onerror = () => { db.close(); resolve(null); };
  };
})`);

// The file as the game last wrote it, once the browser's storage holds the same: the game copies
// its writes back by itself.
async function settledInBrowser(page, file, seconds) {
  for (const end = Date.now() + seconds * 1000; Date.now() < end;) {
    const written = await stored(page, file);
    if (written !== null && written === (await storedInBrowser(page, file))) return written;
    await new Promise(r => setTimeout(r, 250));
  }
  return null;
}

// Resolves once the data folder has been copied back to the browser after this call.
const synced = page => page.evaluate(`new Promise(resolve => {
  Module.onPersistentFolderSynced = () => { Module.onPersistentFolderSynced = null; resolve(true); };
  Module.graverunSyncPersistentFolder();
})`);

function progressOf(prefsText) {
  const prefs = JSON.parse(prefsText);
  const kept = {};
  for (const [key, value] of Object.entries(prefs))
    if (/^(Coins|StageProgress|Level|level|first_level_number|SelectedWeapon)/.test(key)) kept[key] = value;
  return kept;
}

// Every progress value of `expected` is in `found` as it was; `found` may hold more (the
// level catalogue's flags, say, written when the game pauses as its tab is hidden).
function keepsProgress(expected, found) {
  if (expected === null || found === null) return false;
  const [want, got] = [progressOf(expected), progressOf(found)];
  const lost = Object.keys(want).filter(key => JSON.stringify(want[key]) !== JSON.stringify(got[key]));
  if (lost.length)
    console.log(`     expected ${JSON.stringify(want)}\n     found    ${JSON.stringify(got)}`);
  return lost.length === 0;
}

// The start screen takes its touch once the game has built the level (some two seconds in); a
// touch before the level is built at all finds no start screen yet. The test presses once a
// second until the level starts.
async function pressUntilStarted(page, press, what) {
  for (let presses = 1; presses <= 20; ++presses) {
    const from = page.console.length;
    await press();
    if (await page.waitForLine(/level started: /, 1, from).catch(() => null)) {
      console.log(`     (${what}: the level started at press ${presses})`);
      return true;
    }
  }
  console.log(page.console.slice(-20).map(line => `    ${line}`).join("\n"));
  return false;
}

// What is wrong with the interface as the game lays it out (Module.graverunUiLayout, from the
// UI's own rectangles, y from the bottom): a drawn element cut by the screen's edge, a text or a
// button under the notch or the home bar, two pieces of a screen over each other (one hidden
// behind a backdrop aside).
function layoutFaults(layout) {
  const slack = 0.5;
  const [width, height] = layout.screen;
  const { left, top, right, bottom } = layout.safe;
  const inside = ([x, y, w, h], [ax, ay, aw, ah]) =>
    x >= ax - slack && y >= ay - slack && x + w <= ax + aw + slack && y + h <= ay + ah + slack;
  const overlap = ([x, y, w, h], [bx, by, bw, bh]) =>
    x + slack < bx + bw && bx + slack < x + w && y + slack < by + bh && by + slack < y + h;
  const screen = [0, 0, width, height];
  const safe = [left, bottom, width - left - right, height - top - bottom];
  const faults = [];
  for (const e of layout.elements) {
    if (e.drawn && !inside(e.rect, screen)) faults.push(`${e.path} is cut by the screen's edge`);
    else if ((e.text || e.interactive) && !e.layer && !inside(e.rect, safe))
      faults.push(`${e.path} lies outside the safe area`);
  }
  const shown = layout.pieces.filter(p => !p.behind);
  shown.forEach((a, i) => shown.slice(i + 1).forEach(b => {
    if (a.rects.some(ra => b.rects.some(rb => overlap(ra, rb))))
      faults.push(`${a.path} and ${b.path} are over each other`);
  }));
  return faults;
}

// The page is served from a copy of its folder, so that the test can put a second build in its
// place; every answer the server sends is counted.
const scratch = mkdtempSync(path.join(os.tmpdir(), "graverun-browser-test-"));
const firstBuild = path.join(scratch, "first");
cpSync(pageDir, firstBuild, { recursive: true });
const sent = [];
let server = await serve(firstBuild, 0, { onResponse: answer => sent.push(answer) });
const port = server.address().port;
const origin = `http://127.0.0.1:${port}`;
const stopServer = () => new Promise(resolve => {
  server.closeAllConnections();
  server.close(() => resolve());
});
const restartServer = async root => {
  await stopServer();
  server = await serve(root, port, { onResponse: answer => sent.push(answer) });
};
const bytesSince = mark => sent.slice(mark).reduce((sum, answer) => sum + answer.bytes, 0);
const listed = answers => answers.map(a => `${a.path} ${a.status} ${a.encoding} ${a.bytes}`).join("; ");

// A second build beside the first: the same wasm and data, a script that differs by a line.
function makeSecondBuild() {
  const built = path.join(scratch, "second-link");
  mkdirSync(built);
  writeFileSync(path.join(built, "graverun.js"),
    readFileSync(path.join(builtDir, "graverun.js"), "utf8") + "\n// the second build\n");
  for (const file of ["graverun.wasm", "graverun.data"])
    symlinkSync(path.resolve(builtDir, file), path.join(built, file));
  const folder = path.join(scratch, "second");
  const web = path.dirname(path.dirname(fileURLToPath(import.meta.url)));
  execFileSync("node", [path.join(web, "finish_page.mjs"), "--built", built, "--sources", web,
    "--page", folder, "--no-compression"]);
  const page = readFileSync(path.join(folder, "index.html"), "utf8");
  return { folder, version: /"version":"([0-9a-f]{16})"/.exec(page)[1] };
}

const browser = await Browser.launch();
try {
  let page = await openTab(browser);

  // A first visit over a phone's link.
  await page.send("Network.emulateNetworkConditions", phoneLink);
  let mark = sent.length;
  await page.navigate(`${origin}/?seed=7`);
  const loadingSeen = await watchLoading(page, 60);
  await page.waitForLine(/graverun: first frame/, 60);
  const firstFrameMs = await page.evaluate("window.graverunFirstFrameMs");
  console.log(`     the loading screen read: ${loadingSeen.join(" | ")}`);
  const marks = await page.evaluate(`performance.getEntriesByType("mark")
    .map(mark => mark.name.replace("graverun: ", "") + " " + Math.round(mark.startTime) + " ms").join(", ")`);
  console.log(`     on the way: ${marks}, first frame ${Math.round(firstFrameMs)} ms`);
  check(firstFrameMs <= 4000,
    `the first frame comes within 4 s over 10 Mbit/s and 150 ms (${Math.round(firstFrameMs)} ms)`);
  check(loadingSeen.length > 1 && loadingSeen.every(text => text === "gone" || text.startsWith("Graverun / ")),
    "the loading screen shows the game's title");
  const percents = loadingSeen.map(text => /Downloading (\d+)%/.exec(text)).filter(Boolean)
    .map(match => Number(match[1]));
  check(percents.length >= 5 && percents.every((p, i) => i === 0 || p > percents[i - 1]) &&
    percents[0] < 25 && percents[percents.length - 1] >= 75,
    `the loading bar's percent rises (${percents.join(", ")})`);
  check(loadingSeen.some(text => /Compiling|Starting/.test(text)), "after the download it says it is starting");
  await page.send("Network.emulateNetworkConditions", noThrottle);
  // The visit ends with the offline copy in place.
  check(await page.evaluate("navigator.serviceWorker.ready.then(() => true)"), "the service worker installs");
  await sleep(500);
  const firstVisit = sent.slice(mark);
  const firstVisitBytes = bytesSince(mark);
  console.log(`     first visit: ${listed(firstVisit)}`);
  check(firstVisitBytes <= 3.5e6, `a first visit moves at most 3.5 MB (${(firstVisitBytes / 1e6).toFixed(2)} MB)`);
  const build = await page.evaluate("window.graverunBuild");
  check([build.js, build.wasm.name, build.data.name].every(file =>
    firstVisit.some(a => a.path === `/${file}` && a.status === 200 && a.encoding === "br")),
    "the js, wasm and data go out Brotli-compressed");
  const infoLine = page.console.findIndex(line => line.startsWith("canvas: WebGL 2"));
  check(infoLine >= 0 && page.consoleTypes[infoLine] === "info",
    `the engine's info lines reach the console as info (${page.consoleTypes[infoLine]})`);
  check(page.console.some(line => /the screen is kept awake/.test(line)),
    "the screen is kept awake while the game runs");

  // The sound waits for the first tap, and the first tap starts it and takes the full screen.
  const silent = await audioState(page);
  check(silent.state !== "running" && silent.ahead <= 0, `no sound before a tap (${silent.state})`);
  await page.tap(viewport.width / 2, viewport.height * 0.5);
  await sleep(500);
  const sounding = await audioState(page);
  check(sounding.state === "running" && sounding.ahead > 0,
    `the first tap starts the sound (${sounding.state}, ${Math.round(sounding.ahead * 1000)} ms scheduled)`);
  check(await page.evaluate("document.fullscreenElement !== null"), "the first tap takes the full screen");

  // The manifest and its icons, the favicon.
  const manifest = await page.send("Page.getAppManifest");
  const manifestData = JSON.parse(manifest.data || "{}");
  check(manifest.errors.length === 0, `the manifest reads without errors (${JSON.stringify(manifest.errors)})`);
  check(manifestData.name === "Graverun" && manifestData.short_name === "Graverun" &&
    manifestData.display === "fullscreen" && manifestData.orientation === "portrait" &&
    /^#[0-9a-f]{6}$/.test(manifestData.theme_color ?? ""),
    "the manifest names the game and asks for the full screen, upright, in its colour");
  const icons = await page.evaluate(`Promise.all(${JSON.stringify(manifestData.icons ?? [])}.map(async icon => {
    const image = await createImageBitmap(await (await fetch(icon.src)).blob());
    return icon.sizes + "=" + image.width + "x" + image.height;
  }))`);
  check(icons.includes("192x192=192x192") && icons.includes("512x512=512x512"), `the icons are whole (${icons})`);
  check(await page.evaluate(`fetch("favicon.ico").then(r => r.ok && r.headers.get("Content-Type") === "image/x-icon")`),
    "the favicon is there");

  // The canvas fills the screen and a tap starts the level.
  const layout = await page.evaluate(`(() => {
    const r = Module.canvas.getBoundingClientRect();
    return { w: r.width, h: r.height, vw: innerWidth, vh: innerHeight,
             pw: Module.canvas.width, ph: Module.canvas.height };
  })()`);
  check(layout.w === layout.vw && layout.h === layout.vh && layout.h > layout.w,
    `the canvas fills the portrait screen (${layout.w}x${layout.h} of ${layout.vw}x${layout.vh})`);
  check(layout.pw === Math.round(layout.w * drawnRatio(viewport.deviceScaleFactor)),
    `the canvas draws at the screen's pixel density, up to 2x (${layout.pw}x${layout.ph} pixels)`);
  const startPoint = [viewport.width / 2, viewport.height * 0.8];
  check(await pressUntilStarted(page, () => page.tap(...startPoint), "touch"),
    "a tap on the start screen starts the level");
  const shot = await page.screenshot();
  writeFileSync(path.join(outDir, "level.png"), shot);
  const content = pictureContent(decodePng(shot));
  check(content.colours >= 32 && content.differingShare > 0.25,
    `the screenshot shows the level (${content.colours} colours, ` +
    `${Math.round(content.differingShare * 100)}% off the commonest)`);

  // A mouse click starts it too.
  await page.navigate(`${origin}/?seed=7`);
  await page.waitForLine(/graverun: first frame/, 120);
  check(await pressUntilStarted(page, () => page.click(...startPoint), "mouse"),
    "a mouse click on the start screen starts the level");
  await settledInBrowser(page, "/graverun/prefs.json", 20);

  // The bot plays into the first fight.
  await page.navigate(`${origin}/?seed=7&autoplay`);
  await page.waitForLine(/graverun: first frame/, 120);
  check(!!(await page.waitForLine(/level started: /, 60).catch(e => console.log(e.message))),
    "with the bot the level starts");
  const died = await page.waitForLine(/zombie died/, fightSeconds).catch(e => console.log(e.message));
  check(!!died, "the bot kills a zombie in the first fight");
  const vibrations = await page.evaluate("window.graverunVibrations");
  check(vibrations.length > 0, `the game's haptics reach navigator.vibrate (${vibrations.length} patterns, ` +
    `the first ${JSON.stringify(vibrations[0])})`);
  writeFileSync(path.join(outDir, "fight.png"), await page.screenshot());
  const before = await settledInBrowser(page, "/graverun/prefs.json", 20);
  check(before !== null, "the preferences the game writes reach the browser's storage by themselves");
  check(before !== null && JSON.parse(before).level_count?.int === 3,
    "the stored preferences count the three level starts");

  // The tab is closed in the middle of the fight. The browser's storage still holds the
  // progress (read from a page of the same origin without the game), and the game reads it back.
  await page.close();
  page = await openTab(browser);
  await page.navigate(`${origin}/no-game-here`);
  await sleep(500);
  check(keepsProgress(before, await storedInBrowser(page, "/graverun/prefs.json")),
    "the browser keeps the progress when the tab is closed");
  await page.navigate(`${origin}/`);
  await page.waitForLine(/graverun: first frame/, 120);
  check(keepsProgress(before, await stored(page, "/graverun/prefs.json")),
    "a new tab starts with that progress");

  // So does a reload, which moves next to nothing: the page is asked for again, the rest kept.
  await sleep(1000);
  mark = sent.length;
  await page.reload();
  await page.waitForLine(/graverun: first frame/, 120);
  check(keepsProgress(before, await stored(page, "/graverun/prefs.json")),
    "the progress survives a reload");
  await sleep(1000);
  const reloadBytes = bytesSince(mark);
  console.log(`     reload: ${listed(sent.slice(mark))}`);
  check(reloadBytes <= 100e3, `a reload moves at most 100 KB (${(reloadBytes / 1e3).toFixed(1)} KB)`);

  // A corrupt stored preference file is moved aside and kept, and the game starts afresh.
  await page.evaluate(`Module.FS.writeFile("/graverun/prefs.json", "{ not json")`);
  await synced(page);
  await page.reload();
  await page.waitForLine(/graverun: first frame/, 120);
  const setAside = await stored(page, "/graverun/prefs.json.corrupt");
  check(setAside === "{ not json", "a corrupt prefs.json is kept as prefs.json.corrupt");
  const fresh = await stored(page, "/graverun/prefs.json");
  check(fresh !== null && (() => { try { JSON.parse(fresh); return true; } catch { return false; } })(),
    "the game starts with new preferences");

  // With the server gone, the game starts from its offline copy.
  await stopServer();
  await page.reload();
  check(!!(await page.waitForLine(/graverun: first frame/, 60).catch(e => console.log(e.message))),
    "with the network off a reload draws the game");
  check(await pressUntilStarted(page, () => page.tap(...startPoint), "offline"),
    "with the network off the start screen takes a tap");
  writeFileSync(path.join(outDir, "offline.png"), await page.screenshot());

  // A new build on the server replaces the old one whole on the next visit that reaches it.
  if (builtDir) {
    const second = makeSecondBuild();
    await restartServer(second.folder);
    await page.reload();
    await page.waitForLine(/graverun: first frame/, 60);
    check((await page.evaluate("window.graverunBuild.version")) === second.version,
      "the next online visit runs the new build");
    let kept = [];
    for (const end = Date.now() + 30000; Date.now() < end; await sleep(250)) {
      kept = await page.evaluate("caches.keys()");
      if (kept.length === 1 && kept[0] === `graverun-${second.version}`) break;
    }
    check(kept.length === 1 && kept[0] === `graverun-${second.version}`,
      `the offline copy then holds the new build alone (${kept})`);
    await stopServer();
    await page.reload();
    await page.waitForLine(/graverun: first frame/, 60);
    const running = await page.evaluate("window.graverunBuild");
    const files = [running.js, running.wasm.name, running.data.name];
    const fetched = (await page.evaluate(`performance.getEntriesByType("resource").map(e => e.name)`))
      .filter(name => /graverun\.[0-9a-f]{16}\./.test(name));
    check(running.version === second.version && files.every(f => fetched.some(name => name.endsWith(f))) &&
      fetched.every(name => files.some(f => name.endsWith(f))),
      "offline, the new build's page runs with the new build's files only");
    await restartServer(second.folder);
  } else {
    await restartServer(firstBuild);
    console.log("     (no --built folder: the new build is not tried)");
  }
  await page.close();

  // One game per browser. Tab A plays; tab B finds the game open, says so and starts no game of
  // its own; its button takes the game over: A stops saving and says so, and B plays on with the
  // progress A stored, which nothing A does afterwards overwrites.
  const textOf = (tab, id) => tab.evaluate(`document.getElementById(${JSON.stringify(id)}).textContent`);
  const tapElement = async (tab, id) => {
    const [x, y] = await tab.evaluate(`(() => {
      const r = document.getElementById(${JSON.stringify(id)}).getBoundingClientRect();
      return [r.left + r.width / 2, r.top + r.height / 2];
    })()`);
    await tab.tap(x, y);
  };
  const tabA = await openTab(browser);
  await tabA.navigate(`${origin}/?seed=7`);
  await tabA.waitForLine(/graverun: first frame/, 60);
  const storedByA = await settledInBrowser(tabA, "/graverun/prefs.json", 20);
  const tabB = await openTab(browser);
  await tabB.navigate(`${origin}/?seed=7`);
  check(!!(await tabB.waitForLine(/the game is open in another tab/, 10).catch(() => null)) &&
    await visible(tabB, "tabs") && /The game is open in another tab/.test(await textOf(tabB, "tabs")),
    "a second tab says the game is open in another tab");
  check(await tabB.evaluate("window.Module === undefined"), "the second tab starts no game of its own");
  writeFileSync(path.join(outDir, "second-tab.png"), await tabB.screenshot());
  await tapElement(tabB, "take-over");
  check(!!(await tabA.waitForLine(/another tab took the game over/, 10).catch(() => null)) &&
    await visible(tabA, "tabs") && /stopped saving/.test(await textOf(tabA, "tabs")),
    "its button takes the game over, and the first tab says it stopped saving");
  check(!!(await tabB.waitForLine(/graverun: first frame/, 60).catch(e => console.log(e.message))),
    "the tab that took over starts the game");
  check(keepsProgress(storedByA, await stored(tabB, "/graverun/prefs.json")),
    "the tab that took over plays on with the progress the first tab stored");
  writeFileSync(path.join(outDir, "tab-taken-over.png"), await tabA.screenshot());
  const storedByB = await settledInBrowser(tabB, "/graverun/prefs.json", 20);
  await tabA.evaluate(`Module.FS.writeFile("/graverun/prefs.json", "{}"); Module.graverunSyncPersistentFolder()`);
  await sleep(1500);
  check(keepsProgress(storedByB, await storedInBrowser(tabB, "/graverun/prefs.json")),
    "the first tab writes nothing over the progress once it lost the game");

  // Without Web Locks the tabs find each other on a BroadcastChannel.
  const tabC = await openTab(browser);
  await tabC.send("Page.addScriptToEvaluateOnNewDocument", {
    source: `Object.defineProperty(Navigator.prototype, "locks", { get: () => undefined })` });
  await tabC.navigate(`${origin}/?seed=7`);
  check(!!(await tabC.waitForLine(/the game is open in another tab/, 10).catch(() => null)) &&
    await visible(tabC, "tabs"), "without Web Locks a second tab finds the game open too");
  await tapElement(tabC, "take-over");
  check(!!(await tabB.waitForLine(/another tab took the game over/, 10).catch(() => null)) &&
    !!(await tabC.waitForLine(/graverun: first frame/, 60).catch(e => console.log(e.message))),
    "without Web Locks the take-over stops the playing tab and starts the game");
  await tabA.close();
  await tabB.close();

  // Saves that fail are shown and tried again: the site's data cleared under the game, then the
  // storage full.
  await settledInBrowser(tabC, "/graverun/prefs.json", 20);
  for (const [what, breakIt, mendIt] of [
    ["the site's data cleared", () => tabC.send("Storage.clearDataForOrigin", { origin, storageTypes: "indexeddb" }),
      async () => {}],
    ["the storage full", () => tabC.evaluate(`(() => {
      window.graverunPut = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = () => { throw new DOMException("the quota is used up", "QuotaExceededError"); };
    })()`), () => tabC.evaluate("IDBObjectStore.prototype.put = window.graverunPut")],
  ]) {
    const from = tabC.console.length;
    await breakIt();
    await tabC.evaluate(`Module.FS.writeFile("/graverun/save_test.txt", "${what}"); Module.graverunSyncPersistentFolder()`);
    const failed = !!(await tabC.waitForLine(/graverun: storage failed/, 10, from).catch(() => null));
    check(failed && await visible(tabC, "storage") && /not being saved/.test(await textOf(tabC, "storage")),
      `with ${what} the failed save is shown (${await textOf(tabC, "storage")})`);
    writeFileSync(path.join(outDir, `storage-${what.split(" ").pop()}.png`), await tabC.screenshot());
    await sleep(1500);
    await mendIt();
    check(!!(await tabC.waitForLine(/graverun: storage works again/, 40, from).catch(() => null)) &&
      !(await visible(tabC, "storage")) &&
      (await settledInBrowser(tabC, "/graverun/save_test.txt", 10)) === what &&
      (await settledInBrowser(tabC, "/graverun/prefs.json", 10)) !== null,
      `with ${what} the save is tried again until the progress is stored, and the notice goes`);
  }
  await tabC.evaluate(`Module.FS.unlink("/graverun/save_test.txt"); Module.graverunSyncPersistentFolder()`);
  await tabC.close();

  // The other phone: its notch and home bar reach the game as safe-area insets, and turned
  // sideways it pauses behind a notice until it is upright again.
  const tall = phones[1];
  page = await openTab(browser, tall);
  const insets = { top: 47, topMax: 47, left: 0, leftMax: 0, bottom: 34, bottomMax: 34, right: 0, rightMax: 0 };
  const insetsEmulated = await page.send("Emulation.setSafeAreaInsetsOverride", { insets })
    .then(() => true, error => { console.log(`     (${error.message})`); return false; });
  await page.navigate(`${origin}/?seed=7`);
  await page.waitForLine(/graverun: first frame/, 60);
  const tallPixels = await page.evaluate("[Module.canvas.width, Module.canvas.height]");
  const ratio = drawnRatio(tall.deviceScaleFactor);
  check(tallPixels[0] === tall.width * ratio && tallPixels[1] === tall.height * ratio,
    `at ${tall.width}x${tall.height} the canvas fills the screen (${tallPixels.join("x")} pixels)`);
  if (check(insetsEmulated, "the browser emulates a notch and a home bar")) {
    const wanted = `canvas: safe area insets 0 ${insets.top * ratio} 0 ${insets.bottom * ratio} px`;
    check(!!(await page.waitForLine(new RegExp(wanted), 10).catch(() => null)),
      `the game hears the safe area (${wanted})`);
  }
  // The start screen fades in over its first seconds.
  await sleep(2500);
  writeFileSync(path.join(outDir, "tall.png"), await page.screenshot());
  // With the notch, the start screen and the HUD keep clear of it, whole and apart.
  const notchedLayout = async what => {
    const layout = await page.evaluate("Module.graverunUiLayout()");
    const faults = layout ? layoutFaults(layout) : ["no layout from the game"];
    check(layout && layout.pieces.length > 0 && faults.length === 0 &&
      layout.safe.top === insets.top * ratio && layout.safe.bottom === insets.bottom * ratio,
      `${what} with the notch: ${layout ? layout.pieces.length : 0} pieces inside the safe area ` +
      `and apart${faults.length ? ` (${faults.join("; ")})` : ""}`);
  };
  if (insetsEmulated) {
    await notchedLayout("the start screen");
    check(await pressUntilStarted(page, () => page.tap(tall.width / 2, tall.height * 0.8), "notched"),
      "with the notch a tap starts the level");
    await sleep(1500);
    await notchedLayout("the HUD");
    writeFileSync(path.join(outDir, "tall-hud.png"), await page.screenshot());
  }
  await page.send("Emulation.setDeviceMetricsOverride", { ...tall, width: tall.height, height: tall.width,
    screenOrientation: { type: "landscapePrimary", angle: 90 } });
  check(!!(await page.waitForLine(/graverun: paused, the page covers the game/, 10).catch(() => null)),
    "held sideways the game pauses");
  check(await visible(page, "turn"), "held sideways the page asks to turn the phone");
  writeFileSync(path.join(outDir, "sideways.png"), await page.screenshot());
  const upright = page.console.length;
  await page.send("Emulation.setDeviceMetricsOverride", { ...tall,
    screenOrientation: { type: "portraitPrimary", angle: 0 } });
  check(!!(await page.waitForLine(/graverun: resumed/, 10, upright).catch(() => null)) &&
    !(await visible(page, "turn")), "upright again it goes on");

  // A lost WebGL context is said as such.
  await page.evaluate(`Module.canvas.getContext("webgl2").getExtension("WEBGL_lose_context").loseContext()`);
  await sleep(300);
  check(await visible(page, "message") &&
    /WebGL 2 context was lost/.test(await page.evaluate(`document.getElementById("message").textContent`)),
    "a lost WebGL context shows a message saying so");
  await page.close();

  // A browser without WebGL 2 hears so before anything is downloaded.
  page = await openTab(browser);
  await page.send("Page.addScriptToEvaluateOnNewDocument", { source: `(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === "webgl2" ? null : getContext.call(this, kind, ...rest);
    };
  })()` });
  mark = sent.length;
  await page.navigate(`${origin}/`);
  await sleep(1500);
  const said = await page.evaluate(`document.getElementById("message").textContent`);
  check(await visible(page, "message") && /needs WebGL 2/.test(said), `without WebGL 2 the page says so ("${said}")`);
  check(!sent.slice(mark).some(a => /\.wasm$/.test(a.path)), "without WebGL 2 the game is not downloaded");
  check(!page.console.some(line => /page error/.test(line)), "without WebGL 2 there is no script error");
  writeFileSync(path.join(outDir, "no-webgl2.png"), await page.screenshot());
  await page.close();

  // A browser whose WebAssembly cannot handle exceptions hears so, also before the download.
  page = await openTab(browser);
  await page.send("Page.addScriptToEvaluateOnNewDocument", { source: `(() => {
    WebAssembly.validate = () => false;
  })()` });
  mark = sent.length;
  await page.navigate(`${origin}/`);
  await sleep(1500);
  const saidOld = await page.evaluate(`document.getElementById("message").textContent`);
  check(await visible(page, "message") && /needs a newer browser/.test(saidOld),
    `without WebAssembly exceptions the page says so ("${saidOld}")`);
  check(!sent.slice(mark).some(a => /\.wasm$/.test(a.path)),
    "without WebAssembly exceptions the game is not downloaded");
  await page.close();

  const unanswered = sent.filter(a => a.status === 404 && a.path !== "/no-game-here");
  check(unanswered.length === 0, `every file the page asks for is there (${listed(unanswered)})`);
} finally {
  await browser.close();
  await stopServer();
  rmSync(scratch, { recursive: true, force: true });
}

if (failures.length) {
  console.log(`browser test: ${failures.length} check(s) failed`);
  process.exit(1);
}
console.log("browser test: all checks passed");
