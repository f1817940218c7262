// Writes the licence list of the open-source licences page: every Debian package that the
// linked libraries come from (their whole run-time closure), the packages the application loads
// or starts at run time, the npm packages bundled into the note editor, and files named directly
// (the Lucide font), and the word data the demo word books are made from. Each entry carries the
// component's own licence text: Debian's copyright file, the npm package's licence file, a data
// file's own licence header.
//
// node open_source_licenses.mjs OUTPUT --libraries a.so|b.so --packages p|q
//     --npm-lock package-lock.json --npm-modules node_modules --file Name=licence/path
//     --data-package "Name=debian-package[=Licence]" --data-header "Name=data/file=Licence"
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";

const args = process.argv.slice(2);
const output = args.shift();
const options = {
    libraries: [], packages: [], "npm-lock": [], "npm-modules": [], file: [],
    "data-package": [], "data-header": [],
};
while (args.length > 0) {
    const flag = args.shift().replace(/^--/, "");
    const value = args.shift() ?? "";
    if (!(flag in options)) {
        throw new Error(`unknown option --${flag}`);
    }
    options[flag].push(...value.split("|").filter((part) => part !== ""));
}

function fail(message) {
    console.error(`open source licences: ${message}`);
    process.exit(1);
}

// The libraries and every library they load, by ldd.
function runtimeClosure(libraries) {
    const found = new Set();
    for (const library of libraries) {
        found.add(library);
        const listing = execFileSync("ldd", [library], { encoding: "utf8" });
        for (const line of listing.split("\n")) {
            const match = line.match(/=>\s+(\/\S+)/);
            if (match) {
                found.add(match[1]);
            }
        }
    }
    return [...found];
}

// The Debian packages that hold the files, trying the merged /usr form of each path as well.
function owningPackages(files) {
    const formsOf = new Map();
    for (const file of files) {
        // The real file first: a development link (libx.so) belongs to the -dev package.
        const forms = new Set();
        for (const form of [fs.realpathSync(file), file]) {
            forms.add(form);
            forms.add(form.startsWith("/usr/") ? form.slice(4) : "/usr" + form);
        }
        formsOf.set(file, forms);
    }
    // One query for all: it answers "package[:arch]: path" for each path it knows.
    let answer = "";
    try {
        answer = execFileSync("dpkg-query", ["-S", ...new Set([...formsOf.values()].flatMap((f) => [...f]))], {
            encoding: "utf8",
            stdio: ["ignore", "pipe", "ignore"],
            maxBuffer: 64 * 1024 * 1024,
        });
    } catch (error) {
        // Unknown paths make it fail; the known ones are still answered.
        answer = error.stdout ?? "";
    }
    const ownerOf = new Map();
    for (const line of answer.split("\n")) {
        const split = line.indexOf(": ");
        if (split > 0) {
            ownerOf.set(line.slice(split + 2).trim(), line.slice(0, split).split(":")[0].split(",")[0].trim());
        }
    }
    const packages = new Set();
    for (const [file, forms] of formsOf) {
        const owner = [...forms].map((form) => ownerOf.get(form)).find(Boolean);
        if (!owner) {
            fail(`no Debian package holds ${file}`);
        }
        packages.add(owner);
    }
    return packages;
}

// The licence names of a machine-readable copyright file, in order of first mention.
function debianLicences(text) {
    const names = [];
    for (const match of text.matchAll(/^License:\s*(.+)$/gm)) {
        const name = match[1].trim();
        if (!names.includes(name)) {
            names.push(name);
        }
    }
    return names.join(", ");
}

const entries = [];

const debianPackages = owningPackages(runtimeClosure(options.libraries));
for (const name of options.packages) {
    debianPackages.add(name);
}
for (const name of [...debianPackages].sort()) {
    const copyright = `/usr/share/doc/${name}/copyright`;
    if (!fs.existsSync(copyright)) {
        fail(`${name} has no ${copyright}`);
    }
    const text = fs.readFileSync(copyright, "utf8");
    entries.push({ name, source: "debian", licence: debianLicences(text), text });
}

const licenceFile = /^(licen[cs]e|copying)(\.(md|txt|mit))?$/i;
for (const [index, lockPath] of options["npm-lock"].entries()) {
    const modules = options["npm-modules"][index];
    const lock = JSON.parse(fs.readFileSync(lockPath, "utf8"));
    for (const [key, info] of Object.entries(lock.packages ?? {})) {
        if (key === "" || info.dev) {
            continue;
        }
        const name = key.slice(key.lastIndexOf("node_modules/") + "node_modules/".length);
        const folder = path.join(modules, key.slice("node_modules/".length));
        if (!fs.existsSync(path.join(folder, "package.json"))) {
            fail(`the npm package ${name} is not installed in ${folder}`);
        }
        const manifest = JSON.parse(fs.readFileSync(path.join(folder, "package.json"), "utf8"));
        const licence = info.license ?? manifest.license ?? "";
        const file = fs.readdirSync(folder).find((entry) => licenceFile.test(entry));
        let text;
        if (file) {
            text = fs.readFileSync(path.join(folder, file), "utf8");
        } else {
            // Some packages (Tiptap's) ship no licence file: their manifest's licence and
            // authors are what they state.
            const author = typeof manifest.author === "object" ? manifest.author.name : manifest.author;
            const repository =
                typeof manifest.repository === "object" ? manifest.repository.url : manifest.repository;
            text = [`${name} ${info.version}`, `License: ${licence}`, author ? `Copyright: ${author}` : "",
                    repository ? `Source: ${repository}` : ""].filter(Boolean).join("\n");
        }
        if (licence === "") {
            fail(`the npm package ${name} names no licence`);
        }
        entries.push({ name: `${name} ${info.version}`, source: "npm", licence, text });
    }
}

for (const named of options.file) {
    const [name, file, licence = ""] = named.split("=");
    if (!fs.existsSync(file)) {
        fail(`${name}: no licence file ${file}`);
    }
    entries.push({ name, source: "file", licence, text: fs.readFileSync(file, "utf8") });
}

// The demo word data: a Debian package's copyright file, or the licence header a data file
// opens with ("# " comment lines).
for (const named of options["data-package"]) {
    // A copyright file in free form names no licence: the third field says it.
    const [name, pkg, stated = ""] = named.split("=");
    const copyright = `/usr/share/doc/${pkg}/copyright`;
    if (!fs.existsSync(copyright)) {
        fail(`${name}: ${pkg} has no ${copyright}`);
    }
    const text = fs.readFileSync(copyright, "utf8");
    const licence = debianLicences(text) || stated;
    if (licence === "") {
        fail(`${name}: ${copyright} names no licence`);
    }
    entries.push({ name, source: "data", licence, text });
}
for (const named of options["data-header"]) {
    const [name, file, licence = ""] = named.split("=");
    if (!fs.existsSync(file)) {
        fail(`${name}: no data file ${file}`);
    }
    const header = [];
    for (const line of fs.readFileSync(file, "utf8").split("\n")) {
        if (!line.startsWith("#")) {
            break;
        }
        if (!line.startsWith("#!")) {
            header.push(line.replace(/^# ?/, ""));
        }
    }
    if (header.join("").trim() === "") {
        fail(`${name}: ${file} opens with no licence header`);
    }
    entries.push({ name, source: "data", licence, text: header.join("\n").trim() + "\n" });
}

fs.mkdirSync(path.dirname(output), { recursive: true });
const written = JSON.stringify(entries);
if (!fs.existsSync(output) || fs.readFileSync(output, "utf8") !== written) {
    fs.writeFileSync(output, written);
}
