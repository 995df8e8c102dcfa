// Headless Chromium driven through the DevTools protocol over its debugging pipe: no package
// needed. The browser reads commands from our fd 3 and answers on fd 4, one JSON message per
// NUL-terminated chunk.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import os from "node:os";
import path from "node:path";

export class Browser {
  static async launch({ executable = process.env.CHROMIUM || "/usr/bin/chromium", args = [] } = {}) {
    const profile = mkdtempSync(path.join(os.tmpdir(), "graverun-chromium-"));
    const child = spawn(executable, [
      "--headless=new", "--remote-debugging-pipe", `--user-data-dir=${profile}`,
      "--no-first-run", "--no-default-browser-check", "--disable-gpu-sandbox", "--no-sandbox",
      "--disable-dev-shm-usage", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
      "--ignore-gpu-blocklist", "--autoplay-policy=document-user-activation-required", ...args,
      "about:blank",
    ], { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
    const browser = new Browser(child, profile);
    child.stderr.on("data", chunk => { browser.stderr += chunk; });
    await browser.send("Browser.getVersion");
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.stderr = "";
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    let buffered = "";
    child.stdio[4].on("data", chunk => {
      buffered += chunk.toString("utf8");
      let end;
      while ((end = buffered.indexOf("\0")) >= 0) {
        const message = JSON.parse(buffered.slice(0, end));
        buffered = buffered.slice(end + 1);
        this.dispatch(message);
      }
    });
    child.on("exit", code => {
      for (const { reject } of this.pending.values())
        reject(new Error(`chromium exited (${code}): ${this.stderr.slice(-2000)}`));
      this.pending.clear();
    });
  }

  dispatch(message) {
    if (message.id !== undefined) {
      const waiting = this.pending.get(message.id);
      if (!waiting) return;
      this.pending.delete(message.id);
      if (message.error) waiting.reject(new Error(`${waiting.method}: ${message.error.message}`));
      else waiting.resolve(message.result);
      return;
    }
    for (const listener of this.listeners) listener(message);
  }

  // One protocol command; `sessionId` addresses a page attached with Page.attach.
  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.child.stdio[3].write(JSON.stringify(message) + "\0");
    });
  }

  on(listener) {
    this.listeners.push(listener);
  }

  async newPage() {
    const { targetId } = await this.send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await this.send("Target.attachToTarget", { targetId, flatten: true });
    return new Page(this, targetId, sessionId);
  }

  async close() {
    try {
      await Promise.race([this.send("Browser.close"), new Promise(r => setTimeout(r, 3000))]);
    } catch { /* already gone */ }
    if (this.child.exitCode === null) {
      const exited = new Promise(resolve => this.child.once("exit", resolve));
      this.child.kill("SIGKILL");
      await exited;
    }
    // The browser's helper processes may still be writing into the profile as it goes.
    for (let attempt = 0; ; ++attempt) {
      try {
        rmSync(this.profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
        break;
      } catch (error) {
        if (attempt === 5) throw error;
        await new Promise(r => setTimeout(r, 500));
      }
    }
  }
}

// A tab: its console lines are collected as they come.
export class Page {
  constructor(browser, targetId, sessionId) {
    this.browser = browser;
    this.targetId = targetId;
    this.sessionId = sessionId;
    this.console = [];
    // The console method of each line (log, info, warning, error), beside it.
    this.consoleTypes = [];
    this.waiters = [];
    browser.on(message => {
      if (message.sessionId !== sessionId) return;
      if (message.method === "Runtime.consoleAPICalled") {
        const text = message.params.args.map(arg => arg.value ?? arg.description ?? "").join(" ");
        this.addLine(text, message.params.type);
      } else if (message.method === "Runtime.exceptionThrown") {
        const details = message.params.exceptionDetails;
        this.addLine(`page error: ${details.exception?.description ?? details.text}`, "exception");
      }
    });
  }

  addLine(text, type) {
    this.console.push(text);
    this.consoleTypes.push(type);
    if (process.env.GRAVERUN_BROWSER_VERBOSE) console.log(`  page: ${text}`);
    for (const waiter of [...this.waiters]) waiter();
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  // Resolves with the first console line from `from` on that matches, or fails after `seconds`.
  waitForLine(pattern, seconds, from = 0) {
    return new Promise((resolve, reject) => {
      const check = () => {
        const index = this.console.findIndex((line, i) => i >= from && pattern.test(line));
        if (index < 0) return false;
        finish();
        resolve(this.console[index]);
        return true;
      };
      const timer = setTimeout(() => {
        finish();
        reject(new Error(`no console line matching ${pattern} within ${seconds} s; the page said:\n` +
          this.console.slice(-40).map(line => `    ${line}`).join("\n")));
      }, seconds * 1000);
      const finish = () => {
        clearTimeout(timer);
        this.waiters = this.waiters.filter(w => w !== check);
      };
      this.waiters.push(check);
      check();
    });
  }

  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send("Runtime.evaluate", {
      expression, awaitPromise: true, returnByValue: true,
    });
    if (exceptionDetails)
      throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
    return result.value;
  }

  async navigate(url) {
    this.console.length = 0;
    this.consoleTypes.length = 0;
    await this.send("Page.navigate", { url });
  }

  async reload() {
    this.console.length = 0;
    this.consoleTypes.length = 0;
    await this.send("Page.reload", { ignoreCache: false });
  }

  // A finger down and up at (x, y) in CSS pixels of the viewport.
  async tap(x, y) {
    await this.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y }] });
    await new Promise(r => setTimeout(r, 80));
    await this.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  }

  // The left mouse button pressed and released at (x, y) in CSS pixels of the viewport.
  async click(x, y) {
    const button = { x, y, button: "left", clickCount: 1 };
    await this.send("Input.dispatchMouseEvent", { type: "mousePressed", ...button });
    await new Promise(r => setTimeout(r, 80));
    await this.send("Input.dispatchMouseEvent", { type: "mouseReleased", ...button });
  }

  async screenshot() {
    const { data } = await this.send("Page.captureScreenshot", { format: "png" });
    return Buffer.from(data, "base64");
  }

  async close() {
    await this.browser.send("Target.closeTarget", { targetId: this.targetId });
  }
}
