// The page in headless Chromium, as a player on a phone would meet it: it loads in portrait,
// a tap starts the level, the bot plays into the first fight until a zombie dies, the picture
// is not blank, the progress outlives a reload and a closed tab, and a corrupt stored file is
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
  await new Promise(r => setTimeout(r, 1500));
  await page.tap(viewport.width / 2, viewport.height * 0.8);
  check(!!(await page.waitForLine(/level started: /, 60).catch(e => console.log(e.message))),
    "a tap on the start screen starts the level");
  const shot = await page.screenshot();
  writeFileSync(path.join(outDir, "level.png"), shot);
  const content = pictureContent(decodePng(shot));
  check(content.colours >= 32 && content.differingShare > 0.25,
    `the screenshot shows the level (${content.colours} colours, ` +
    `${Math.round(content.differingShare * 100)}% off the commonest)`);

  // The bot plays into the first fight.
  await page.navigate(`${origin}/?seed=7&autoplay`);
  await page.waitForLine(/graverun: first frame/, 120);
  check(!!(await page.waitForLine(/level started: /, 60).catch(e => console.log(e.message))),
    "with the bot the level starts");
  const died = await page.waitForLine(/zombie died/, fightSeconds).catch(e => console.log(e.message));
  check(!!died, "the bot kills a zombie in the first fight");
  writeFileSync(path.join(outDir, "fight.png"), await page.screenshot());
  await synced(page);
  const before = await stored(page, "/graverun/prefs.json");
  check(before !== null, "the preferences are stored in the browser");

  // A reload keeps the progress.
  await page.navigate(`${origin}/`);
  await page.waitForLine(/graverun: first frame/, 120);
  const afterReload = await stored(page, "/graverun/prefs.json");
  check(before !== null && afterReload !== null &&
    JSON.stringify(progressOf(afterReload)) === JSON.stringify(progressOf(before)),
    "the progress survives a reload");

  // So does a closed tab.
  await page.close();
  page = await openTab(browser);
  await page.navigate(`${origin}/`);
  await page.waitForLine(/graverun: first frame/, 120);
  const afterClose = await stored(page, "/graverun/prefs.json");
  check(before !== null && afterClose !== null &&
    JSON.stringify(progressOf(afterClose)) === JSON.stringify(progressOf(before)),
    "the progress survives a closed tab");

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
