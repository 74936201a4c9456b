// Writes the page's folder from the linked program: the program itself in a folder named by
// the build (so that a browser can keep it for good and never mix two builds), and
// index.html with the form already drawn in it. The form is drawn by the program: the same
// module runs here, under Node.js, on a small document of ours, and what it builds is
// written out as HTML; in the browser it then takes those elements over. Also the page's
// Content-Security-Policy (the hashes of its inline style and script) and, for every file
// a browser would rather get compressed, its gzip and brotli forms beside it. The loader
// and the start-up script ship as Debian's terser leaves them, their local names shortened
// (emscripten's own pass keeps them): the same code, a fifth smaller.
//
// usage: node make-page.js <program.js> <page folder> <template> <boot script> <page styles>
//                          <font file> <file in the page folder>...
"use strict";
const crypto = require("crypto");
const fs = require("fs");
const path = require("path");
const vm = require("vm");
const zlib = require("zlib");

function fail(message) {
  console.error("make-page: " + message);
  process.exit(1);
}

// The advance widths and line height of a TrueType face, as the browser lays text in it:
// enough for the labels the program sizes to their text.
function readFace(file) {
  const font = fs.readFileSync(file);
  const tables = {};
  for (let i = 0, count = font.readUInt16BE(4); i < count; ++i) {
    const entry = 12 + 16 * i;
    tables[font.toString("latin1", entry, entry + 4)] = font.readUInt32BE(entry + 8);
  }
  for (const name of ["head", "hhea", "hmtx", "cmap"])
    if (tables[name] === undefined) fail(`${file} has no ${name} table`);
  const unitsPerEm = font.readUInt16BE(tables.head + 18);
  const lineUnits = font.readInt16BE(tables.hhea + 4) - font.readInt16BE(tables.hhea + 6) +
                    font.readInt16BE(tables.hhea + 8);
  const metrics = font.readUInt16BE(tables.hhea + 34);
  let map = 0;
  for (let i = 0, count = font.readUInt16BE(tables.cmap + 2); i < count; ++i) {
    const record = tables.cmap + 4 + 8 * i;
    const sub = tables.cmap + font.readUInt32BE(record + 4);
    if (font.readUInt16BE(record) === 3 && font.readUInt16BE(record + 2) === 1 &&
        font.readUInt16BE(sub) === 4)
      map = sub;
  }
  if (!map) fail(`${file} has no Unicode character map of format 4`);
  const segments = font.readUInt16BE(map + 6) / 2;
  const ends = map + 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments;
  const offsets = deltas + 2 * segments;
  function glyph(code) {
    for (let s = 0; s < segments; ++s) {
      if (code > font.readUInt16BE(ends + 2 * s)) continue;
      const first = font.readUInt16BE(starts + 2 * s);
      if (code < first) return 0;
      const delta = font.readUInt16BE(deltas + 2 * s), offset = font.readUInt16BE(offsets + 2 * s);
      if (!offset) return (code + delta) & 0xffff;
      const index = font.readUInt16BE(offsets + 2 * s + offset + 2 * (code - first));
      return index ? (index + delta) & 0xffff : 0;
    }
    return 0;
  }
  const advance = (g) => font.readUInt16BE(tables.hmtx + 4 * Math.min(g, metrics - 1));
  return {
    width: (text, size) =>
      ([...text].reduce((sum, c) => sum + advance(glyph(c.codePointAt(0))), 0) * size) / unitsPerEm,
    lineHeight: (size) => (lineUnits * size) / unitsPerEm,
  };
}

// The little of the DOM the program's page side uses, recorded to be written out. Text is
// drawn exactly at the size asked for (no minimum font size, a desktop's wide window), in
// the light scheme: the module lays the form out again in the visitor's browser.
function makeDocument(face, scriptUrl) {
  const kebab = (name) => name.replace(/[A-Z]/g, (c) => "-" + c.toLowerCase());
  // The font size of an element: its own (inline, then a rule of one of its classes in the
  // page's style sheets, outside media queries), else its parent's. "Npx", the size of a
  // font shorthand, and calc(N*var(--name)) with the variable from the element's inline
  // styles or its ancestors'.
  const variable = (element, name) => {
    for (let e = element; e; e = e.parentNode) if (e.styles && e.styles.has(name)) return e.styles.get(name);
    return null;
  };
  const pixels = (element, value) => {
    let m;
    if ((m = /^([\d.]+)px$/.exec(value))) return Number(m[1]);
    if ((m = /^calc\(([\d.]+)\s*\*\s*var\((--[\w-]+)\)\)$/.exec(value))) {
      const inner = variable(element, m[2]);
      return inner === null ? null : Number(m[1]) * pixels(element, inner);
    }
    return null;
  };
  const classRules = () => {
    const rules = [];
    for (const sheet of document.head.querySelectorAll("style")) {
      const text = sheet.textContent.replace(/@media[^{]*\{(?:[^{}]*\{[^{}]*\})*[^{}]*\}/g, "");
      for (const [, selectors, body] of text.matchAll(/([^{}]+)\{([^{}]*)\}/g)) {
        const size = /(?:^|;)\s*font-size\s*:\s*([^;!]+)/.exec(body);
        if (!size) continue;
        for (const selector of selectors.split(","))
          if (/^\s*\.[\w-]+\s*$/.test(selector)) rules.push([selector.trim().slice(1), size[1].trim()]);
      }
    }
    return rules;
  };
  const sizeOf = (element) => {
    for (let e = element; e && e.styles; e = e.parentNode) {
      const own = e.styles.get("font-size") ||
                  (/([\d.]+px)/.exec(e.styles.get("font") || "") || [])[1];
      const rule = classRules().find(([name]) => e.className.split(" ").includes(name));
      const size = pixels(e, own || (rule && rule[1]) || "");
      if (size !== null) return size;
    }
    fail("no font size for a <" + element.localName + "> the page measures");
  };
  class Text {
    constructor(text) { this.data = String(text); this.parentNode = null; }
    get textContent() { return this.data; }
  }
  class Element {
    constructor(tag) {
      this.localName = tag;
      this.attributes = new Map();
      this.childNodes = [];
      this.parentNode = null;
      const styles = (this.styles = new Map());
      const methods = {
        setProperty: (n, v) => styles.set(n, String(v)),
        getPropertyValue: (n) => styles.get(n) || "",
        removeProperty: (n) => styles.delete(n),
      };
      this.style = new Proxy({}, {
        get: (_, name) => methods[name] || styles.get(kebab(String(name))),
        set: (_, name, value) => {
          if (name === "cssText") {
            styles.clear();
            for (const part of String(value).split(";")) {
              const [n, ...v] = part.split(":");
              if (n.trim()) styles.set(n.trim(), v.join(":").trim());
            }
          } else {
            styles.set(kebab(String(name)), String(value));
          }
          return true;
        },
      });
      const classes = () => this.className.split(" ").filter(Boolean);
      this.classList = {
        contains: (c) => classes().includes(c),
        add: (c) => { if (!classes().includes(c)) this.className = [...classes(), c].join(" "); },
        remove: (c) => { this.className = classes().filter((k) => k !== c).join(" "); },
        toggle: (c, on = !classes().includes(c)) => {
          on ? this.classList.add(c) : this.classList.remove(c);
          if (!this.className) this.removeAttribute("class");
          return on;
        },
      };
    }
    setAttribute(name, value) { this.attributes.set(name, String(value)); }
    getAttribute(name) { return this.attributes.has(name) ? this.attributes.get(name) : null; }
    removeAttribute(name) { this.attributes.delete(name); }
    get id() { return this.getAttribute("id") || ""; }
    set id(value) { this.setAttribute("id", value); }
    get className() { return this.getAttribute("class") || ""; }
    set className(value) { this.setAttribute("class", value); }
    get value() { return this.getAttribute("value") || ""; }
    set value(value) { this.setAttribute("value", value); }
    get textContent() { return this.childNodes.map((c) => c.textContent).join(""); }
    set textContent(text) {
      this.replaceChildren();
      if (String(text) !== "") this.appendChild(new Text(text));
    }
    appendChild(child) {
      if (child.parentNode) child.remove();
      child.parentNode = this;
      this.childNodes.push(child);
      return child;
    }
    append(...children) {
      for (const c of children) this.appendChild(typeof c === "string" ? new Text(c) : c);
    }
    remove() {
      if (!this.parentNode) return;
      const siblings = this.parentNode.childNodes;
      siblings.splice(siblings.indexOf(this), 1);
      this.parentNode = null;
    }
    replaceChildren() {
      for (const c of this.childNodes) c.parentNode = null;
      this.childNodes = [];
    }
    contains(node) {
      for (; node; node = node.parentNode) if (node === this) return true;
      return false;
    }
    get elements() {
      return this.childNodes.filter((c) => c instanceof Element)
                 .flatMap((c) => [c, ...c.elements]);
    }
    get firstElementChild() { return this.childNodes.find((c) => c instanceof Element) || null; }
    get children() { return this.childNodes.filter((c) => c instanceof Element); }
    get clientWidth() { return 1280; }
    // Tag names, #id, .class and [attribute] or [attribute="value"], in a list.
    querySelectorAll(selectors) {
      const tests = selectors.split(",").map((s) => s.trim()).map((s) => {
        let m;
        if ((m = /^#([\w-]+)$/.exec(s))) return (e) => e.id === m[1];
        if ((m = /^\.([\w-]+)$/.exec(s))) return (e) => e.className.split(" ").includes(m[1]);
        if ((m = /^\[([\w-]+)(?:="([^"]*)")?\]$/.exec(s)))
          return (e) => m[2] === undefined ? e.attributes.has(m[1]) : e.getAttribute(m[1]) === m[2];
        if (/^[a-z]+$/.test(s)) return (e) => e.localName === s;
        fail(`the page asked for "${s}", which the build's document does not know`);
      });
      return this.elements.filter((e) => tests.some((test) => test(e)));
    }
    querySelector(selectors) { return this.querySelectorAll(selectors)[0] || null; }
    addEventListener() {}
    focus() { document.activeElement = this; }
    getBoundingClientRect() {
      const size = sizeOf(this);
      return { width: face.width(this.textContent, size), height: face.lineHeight(size) };
    }
    getContext() {
      const context = { font: "10px sans-serif" };
      context.measureText = (text) => {
        const size = /([\d.]+)px/.exec(context.font);
        if (!size) fail(`no pixel size in the font "${context.font}"`);
        return { width: face.width(String(text), Number(size[1])) };
      };
      return context;
    }
  }
  const html = new Element("html"), head = new Element("head"), body = new Element("body");
  const main = new Element("main");
  main.id = "spanulo";
  html.append(head, body);
  body.append(main);
  const document = {
    documentElement: html, head, body, activeElement: body, title: "",
    currentScript: { src: scriptUrl },
    createElement: (tag) => new Element(String(tag).toLowerCase()),
    getElementById: (id) => html.querySelector("#" + id),
    querySelector: (s) => html.querySelector(s),
    querySelectorAll: (s) => html.querySelectorAll(s),
  };
  return { document, main, head, Element };
}

const textOf = (s) => s.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
const attributeOf = (s) => s.replace(/&/g, "&amp;").replace(/"/g, "&quot;");
const VOID = new Set(["input", "br", "img", "meta", "link"]);
const RAW = new Set(["style", "script"]);

// Each element as HTML, numbered by its making; its styles go to a sheet of their own, since
// the page's policy allows no style attributes.
function write(node, focused, rules) {
  if (!node.localName) return textOf(node.data);
  const attributes = [];
  if (node.made) {
    attributes.push(`data-n="${node.made}"`);
    if (node.styles.size)
      rules.push(`[data-n="${node.made}"]{` +
                 [...node.styles].map(([k, v]) => `${k}:${v}`).join(";") + "}");
  }
  for (const [name, value] of node.attributes)
    attributes.push(value === "" ? name : `${name}="${attributeOf(value)}"`);
  if (node === focused) attributes.push("autofocus");
  const open = `<${[node.localName, ...attributes].join(" ")}>`;
  if (VOID.has(node.localName)) return open;
  const inner = RAW.has(node.localName) ? node.textContent
                                        : node.childNodes.map((c) => write(c, focused, rules)).join("");
  return `${open}${inner}</${node.localName}>`;
}

// Runs the program's module on the document of ours until it has shown its form.
function drawForm(programJs, face) {
  const wasm = fs.readFileSync(programJs.replace(/\.js$/, ".wasm"));
  const scriptUrl = "https://build.invalid/" + path.basename(programJs);
  const { document, main, head } = makeDocument(face, scriptUrl);
  const page = {
    window: globalThis, document, location: new URL("https://build.invalid/index.html"),
    navigator: { language: "en-US", languages: ["en-US"], userAgent: "make-page" },
    requestAnimationFrame: () => 0,
    getComputedStyle: (element) => ({
      backgroundColor: "rgb(240, 240, 240)", color: "rgb(0, 0, 0)",
      getPropertyValue: (name) => element.styles.get(name) || "",
    }),
    matchMedia: () => ({ matches: false, addEventListener() {}, removeEventListener() {} }),
    fetch: async () => new Response(wasm, { headers: { "Content-Type": "application/wasm" } }),
  };
  for (const [name, value] of Object.entries(page))
    Object.defineProperty(globalThis, name, { value, configurable: true, writable: true });
  delete WebAssembly.instantiateStreaming; // it would take the Response from another realm
  return new Promise((resolve) => {
    globalThis.Module = {
      postRun: [() => {
        const form = main.querySelector(".spanulo-form");
        if (!form) fail("the program did not show its form: " + main.textContent);
        const rules = [];
        const formHtml = main.childNodes.map((c) => write(c, document.activeElement, rules)).join("");
        const headHtml = head.childNodes.map((c) => write(c, null, rules));
        resolve({ form: formHtml, head: headHtml, rules: rules.join(""), title: document.title });
      }],
    };
    // Each element the page side makes, numbered as the page side counts them.
    const source = fs.readFileSync(programJs, "utf8");
    vm.runInThisContext(source, { filename: programJs });
    const create = globalThis.SpanuloPage.create;
    globalThis.SpanuloPage.create = (tag) => {
      const handle = create(tag);
      globalThis.SpanuloPage.get(handle).made = globalThis.SpanuloPage.made;
      return handle;
    };
  });
}

const hash = (text) => "'sha256-" + crypto.createHash("sha256").update(text).digest("base64") + "'";

function compressBeside(file) {
  const data = fs.readFileSync(file);
  fs.writeFileSync(file + ".gz", zlib.gzipSync(data, { level: 9 }));
  fs.writeFileSync(file + ".br", zlib.brotliCompressSync(data, {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
              [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length },
  }));
}

async function main() {
  const [programJs, folder, templateFile, bootFile, stylesFile, fontFile, ...rootFiles] =
      process.argv.slice(2);
  if (!rootFiles.length) fail("usage: make-page.js <program.js> <page folder> <template> " +
                              "<boot script> <page styles> <font file> <file>...");
  process.on("unhandledRejection", (error) => fail("the program failed: " + error));
  const drawn = await drawForm(programJs, readFace(fontFile));
  const terser = require("terser");
  const shortened = async (file) =>
    (await terser.minify(fs.readFileSync(file, "utf8"), { compress: { passes: 2 }, mangle: true })).code;
  const boot = await shortened(bootFile);
  const pageStyles = fs.readFileSync(stylesFile, "utf8").trim().replace(/\n\s*/g, " ");
  const drawnStyles = `<style id="spanulo-drawn">${drawn.rules}</style>`;
  const inlineStyles = [pageStyles, ...drawn.head.map((h) => /<style[^>]*>([^]*)<\/style>/.exec(h)[1]),
                        drawn.rules];
  const policy = ["default-src 'none'",
                  `script-src 'self' ${hash(boot)} 'wasm-unsafe-eval'`,
                  `style-src ${inlineStyles.map(hash).join(" ")}`,
                  "img-src 'self'", "connect-src 'self'", "manifest-src 'self'",
                  "worker-src 'self'", "base-uri 'none'", "form-action 'none'"].join("; ");

  // The build is named by everything it serves, so that any change gives it a new name.
  const name = path.basename(programJs, ".js");
  const program = [Buffer.from(await shortened(programJs)),
                   fs.readFileSync(programJs.replace(/\.js$/, ".wasm"))];
  const digest = crypto.createHash("sha256");
  for (const part of [...program, ...rootFiles.map((f) => fs.readFileSync(path.join(folder, f))),
                      boot, pageStyles, fs.readFileSync(templateFile), drawn.form, ...drawn.head])
    digest.update(part);
  const build = digest.digest("hex").slice(0, 16);
  const assets = path.join(folder, "assets");
  fs.rmSync(assets, { recursive: true, force: true }); // an earlier build's program
  fs.mkdirSync(path.join(assets, build), { recursive: true });
  const programFiles = [".js", ".wasm"].map((ext) => `assets/${build}/${name}${ext}`);
  program.forEach((data, i) => fs.writeFileSync(path.join(folder, programFiles[i]), data));

  const fill = {
    POLICY: policy, BUILD: build, FILES: [...programFiles, ...rootFiles].join(" "),
    TITLE: textOf(drawn.title), MODULE: programFiles[1], LOADER: programFiles[0],
    PAGE_STYLES: pageStyles, HEAD: [...drawn.head, drawnStyles].join("\n"), FORM: drawn.form,
    BOOT: boot,
  };
  const html = fs.readFileSync(templateFile, "utf8").replace(/@([A-Z_]+)@/g, (whole, key) => {
    if (!(key in fill)) fail(`the template asks for @${key}@, which is not made`);
    return fill[key];
  });
  fs.writeFileSync(path.join(folder, "index.html"), html);
  for (const file of ["index.html", ...programFiles, ...rootFiles, "sw.js"])
    if (/\.(html|js|wasm|svg|webmanifest)$/.test(file)) compressBeside(path.join(folder, file));
}

main();
