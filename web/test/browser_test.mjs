// The page in headless Chromium, as a player on a phone would meet it: it loads in portrait,
// a tap starts the level and so does a mouse click, the bot plays into the first fight until a zombie dies, the picture
// is not blank, the progress outlives a closed tab and a reload, and a corrupt stored file is
// set aside as on the desktop.
//   node web/test/browser_test.mjs --page build/web [--out DIR] [--fight-seconds 300]
import { mkdirSync, writeFileSync } from "node:fs";
import path from "node:path";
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
const fightSeconds = Number(option("--fight-seconds", "300"));
mkdirSync(outDir, { recursive: true });

// A phone held upright: 360 x 640 CSS pixels at 1.5 pixels each.
const viewport = { width: 360, height: 640, deviceScaleFactor: 1.5, mobile: true };
const failures = [];
const check = (ok, what) => {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures.push(what);
  return ok;
};

async function openTab(browser) {
  const page = await browser.newPage();
  await page.send("Runtime.enable");
  await page.send("Page.enable");
  await page.send("Emulation.setDeviceMetricsOverride", viewport);
  await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  return page;
}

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

// The start screen takes its touch once the game has built the level (some two seconds in);
// a touch before that is ignored and a player touches again. So does the test, once a second.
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

const server = await serve(pageDir);
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await Browser.launch();
try {
  let page = await openTab(browser);

  // A fresh browser: the page loads, fills the portrait screen and a tap starts the level.
  await page.navigate(`${origin}/?seed=7`);
  await page.waitForLine(/graverun: first frame/, 120);
  const firstFrameMs = await page.evaluate("window.graverunFirstFrameMs");
  console.log(`time to first frame: ${Math.round(firstFrameMs)} ms`);
  const layout = await page.evaluate(`(() => {
    const r = Module.canvas.getBoundingClientRect();
    return { w: r.width, h: r.height, vw: innerWidth, vh: innerHeight,
             pw: Module.canvas.width, ph: Module.canvas.height };
  })()`);
  check(layout.w === layout.vw && layout.h === layout.vh && layout.h > layout.w,
    `the canvas fills the portrait screen (${layout.w}x${layout.h} of ${layout.vw}x${layout.vh})`);
  check(layout.pw === Math.round(layout.w * viewport.deviceScaleFactor),
    `the canvas draws at the screen's pixel density (${layout.pw}x${layout.ph} pixels)`);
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
  await new Promise(r => setTimeout(r, 500));
  check(keepsProgress(before, await storedInBrowser(page, "/graverun/prefs.json")),
    "the browser keeps the progress when the tab is closed");
  await page.navigate(`${origin}/`);
  await page.waitForLine(/graverun: first frame/, 120);
  check(keepsProgress(before, await stored(page, "/graverun/prefs.json")),
    "a new tab starts with that progress");

  // So does a reload.
  await page.reload();
  await page.waitForLine(/graverun: first frame/, 120);
  check(keepsProgress(before, await stored(page, "/graverun/prefs.json")),
    "the progress survives a reload");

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
  await page.close();
} finally {
  await browser.close();
  server.close();
}

if (failures.length) {
  console.log(`browser test: ${failures.length} check(s) failed`);
  process.exit(1);
}
console.log("browser test: all checks passed");
