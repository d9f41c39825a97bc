// Starts `vorne --serve` in a private data folder and Debian's Chromium, for the browser tests.
import { spawn } from "node:child_process";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { createInterface } from "node:readline";

import { chromium } from "playwright-core";

export const vorneBinary =
  process.env.VORNE_BIN ??
  path.resolve(import.meta.dirname, "../../build/vorne");

/**
 * A running loopback server: its address, token, and a way to stop it. `binary` starts another
 * copy of the program (one with a solver beside it, say); `dialogsFolder` is the folder that
 * answers the file dialogs (--test-dialogs).
 */
export async function startVorne({ binary = vorneBinary, dialogsFolder } = {}) {
  const home = await mkdtemp(path.join(tmpdir(), "vorne-e2e-"));
  const dialogs = dialogsFolder ? ["--test-dialogs", dialogsFolder] : [];
  const child = spawn(binary, ["--serve", "--test-commands", ...dialogs], {
    env: { ...process.env, HOME: home, XDG_DATA_HOME: path.join(home, "data") },
    stdio: ["ignore", "pipe", "inherit"],
  });
  const firstLine = await new Promise((resolve, reject) => {
    const lines = createInterface({ input: child.stdout });
    lines.once("line", resolve);
    child.once("exit", (code) =>
      reject(new Error(`vorne --serve ended with status ${code}`)),
    );
  });
  const match =
    /^VORNE listening on (http:\/\/127\.0\.0\.1:(\d+)\/\?token=([0-9a-f]+))$/.exec(
      firstLine,
    );
  if (!match) throw new Error(`unexpected first line: ${firstLine}`);
  const [, url, port, token] = match;
  return {
    url,
    origin: `http://127.0.0.1:${port}`,
    token,
    dataFolder: path.join(home, "data", "com.brantex.vorne"),
    /** Ends the server with SIGTERM; `inspect` may look at its files before they go. */
    async stop(inspect = async () => {}) {
      const exited = new Promise((resolve) =>
        child.once("exit", (code, signal) => resolve({ code, signal })),
      );
      child.kill("SIGTERM");
      const status = await exited;
      await inspect();
      await rm(home, { recursive: true, force: true });
      return status;
    },
  };
}

/** Debian's Chromium, headless, with the flags this closed network needs. */
/** Sends one command to the loopback server: its status and its answer, read as JSON. */
export async function invoke(vorne, command, args = {}) {
  const response = await fetch(`${vorne.origin}/invoke/${command}`, {
    method: "POST",
    headers: {
      "X-Vorne-Token": vorne.token,
      "Content-Type": "application/json",
    },
    body: JSON.stringify(args),
  });
  return { status: response.status, body: await response.json() };
}

export async function launchChromium() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
    headless: true,
    args: [
      "--no-sandbox",
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
    ],
  });
}

/** Reads a Server-Sent Events stream from Node and collects its events. */
export async function openEventStream(origin, token) {
  const controller = new AbortController();
  const response = await fetch(`${origin}/events?token=${token}`, {
    signal: controller.signal,
  });
  const events = [];
  const waiters = [];
  const decoder = new TextDecoder();
  let buffer = "";
  (async () => {
    try {
      for await (const chunk of response.body) {
        buffer += decoder.decode(chunk, { stream: true });
        let end;
        while ((end = buffer.indexOf("\n\n")) >= 0) {
          const block = buffer.slice(0, end);
          buffer = buffer.slice(end + 2);
          const name = /^event: (.*)$/m.exec(block)?.[1];
          const data = [...block.matchAll(/^data: (.*)$/gm)]
            .map((m) => m[1])
            .join("\n");
          if (name) events.push({ name, payload: JSON.parse(data) });
          for (const waiter of [...waiters]) waiter();
        }
      }
    } catch {
      // closed by the test
    }
  })();
  return {
    status: response.status,
    events,
    /** Resolves once an event satisfies `predicate`; rejects after `ms`. */
    waitFor(predicate, ms = 10_000) {
      return new Promise((resolve, reject) => {
        const check = () => {
          const found = events.find(predicate);
          if (!found) return;
          waiters.splice(waiters.indexOf(check), 1);
          clearTimeout(timer);
          resolve(found);
        };
        const timer = setTimeout(() => {
          waiters.splice(waiters.indexOf(check), 1);
          reject(
            new Error(`no matching event among ${JSON.stringify(events)}`),
          );
        }, ms);
        waiters.push(check);
        check();
      });
    },
    close: () => controller.abort(),
  };
}

/** Waits until the backend's project satisfies `check`, and answers it; fails after 10 s naming `what`. */
export async function projectWhere(vorne, check, what) {
  const deadline = Date.now() + 10_000;
  while (Date.now() < deadline) {
    const project = (await invoke(vorne, "get_institution")).body;
    if (check(project)) return project;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`the project never showed ${what}`);
}

/** Picks an entry of the kit's own select, whose list opens at the page's root. */
export async function choose(page, scope, label, option) {
  await scope.getByRole("button", { name: label, exact: true }).click();
  await page.getByRole("option", { name: option, exact: true }).click();
}

/**
 * Answers the page's own question box (« Confirmation »): its action button when `yes`, else
 * « Annuler ». Resolves with the question's text once the box is gone.
 */
export async function answerQuestion(page, yes = true) {
  const box = page.getByRole("dialog", { name: "Confirmation" });
  await box.waitFor();
  const message = (await box.locator("p").first().textContent()) ?? "";
  const buttons = box.locator("footer button");
  await (yes ? buttons.last() : buttons.first()).click();
  await box.waitFor({ state: "detached" });
  return message;
}

/**
 * Says yes to every question box that stands in the way of the test's next action: for tests
 * whose subject is not the question itself.
 */
export async function acceptQuestions(page) {
  await page.addLocatorHandler(
    page.getByRole("dialog", { name: "Confirmation" }),
    (box) => box.locator("footer button").last().click(),
  );
}

/** Opens a page of the navigation by its French name. */
export const goTo = (page, name) =>
  page
    .getByRole("navigation")
    .getByRole("button", { name, exact: true })
    .click();
