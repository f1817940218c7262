// The learning note editor page: a Tiptap editor with its toolbar, and the bridge the host
// drives (window.learningNoteTiptap) and calls back (the host's callHandler over the web channel).
import { Editor } from "@tiptap/core";
import StarterKit from "@tiptap/starter-kit";
import Underline from "@tiptap/extension-underline";
import Highlight from "@tiptap/extension-highlight";
import TextStyle from "@tiptap/extension-text-style";
import Table from "@tiptap/extension-table";
import TableRow from "@tiptap/extension-table-row";
import TableCell from "@tiptap/extension-table-cell";
import TableHeader from "@tiptap/extension-table-header";
import Placeholder from "@tiptap/extension-placeholder";

const texts = window.__learningNoteI18n || {};
const t = (key) => (typeof texts[key] === "string" && texts[key] !== "" ? texts[key] : key);

let host = null;
let nextCall = 0;
const pendingCalls = new Map();
let ready = false;
let saving = false;
let editor = null;

function callHandler(name, args) {
  return new Promise((resolve, reject) => {
    if (!host) {
      reject(new Error("no host"));
      return;
    }
    const id = ++nextCall;
    pendingCalls.set(id, { resolve, reject });
    host.callHandler(id, name, args || []);
  });
}

function connectHost() {
  if (typeof QWebChannel === "undefined" || !window.qt || !window.qt.webChannelTransport) {
    return;
  }
  new QWebChannel(window.qt.webChannelTransport, (channel) => {
    host = channel.objects.learningNoteHost || null;
    if (!host) {
      return;
    }
    host.answered.connect((id, result, error) => {
      const call = pendingCalls.get(id);
      if (!call) return;
      pendingCalls.delete(id);
      if (error) call.reject(new Error(error));
      else call.resolve(result);
    });
    if (ready) callHandler("learningNoteReady", []).catch(() => {});
  });
}

function characterCount(text) {
  if (typeof Intl !== "undefined" && Intl.Segmenter) {
    let n = 0;
    for (const _ of new Intl.Segmenter(undefined, { granularity: "grapheme" }).segment(text)) n++;
    return n;
  }
  return Array.from(text).length;
}

const buttons = [];
function addButton(key, run, isActive, id) {
  const button = document.createElement("button");
  button.type = "button";
  button.textContent = t(key);
  button.title = t(key);
  if (id) button.id = id;
  button.addEventListener("mousedown", (event) => event.preventDefault());
  button.addEventListener("click", () => run());
  document.getElementById("toolbar").appendChild(button);
  buttons.push({ button, isActive });
  return button;
}

function refreshToolbar() {
  for (const { button, isActive } of buttons) {
    if (isActive) button.classList.toggle("active", !!(editor && isActive()));
  }
  const count = document.getElementById("note-count");
  if (count && editor) {
    count.textContent = t("learningNotes.toolbar.charactersTotal").replace("{0}",
      String(characterCount(editor.getText().trim())));
  }
  const saveButton = document.getElementById("note-save");
  const deleteButton = document.getElementById("note-delete");
  if (saveButton) {
    saveButton.disabled = saving;
    saveButton.textContent = saving ? t("learningNotes.toolbar.saving") : t("learningNotes.toolbar.saveNote");
  }
  // While a save runs the note cannot be deleted: the two would race on the same record.
  if (deleteButton) deleteButton.disabled = saving;
}

function buildToolbar() {
  const chain = () => editor.chain().focus();
  addButton("learningNotes.toolbar.paragraph", () => chain().setParagraph().run(), () => editor.isActive("paragraph"));
  addButton("learningNotes.toolbar.headingOne", () => chain().toggleHeading({ level: 1 }).run(), () => editor.isActive("heading", { level: 1 }));
  addButton("learningNotes.toolbar.headingTwo", () => chain().toggleHeading({ level: 2 }).run(), () => editor.isActive("heading", { level: 2 }));
  addButton("learningNotes.toolbar.bold", () => chain().toggleBold().run(), () => editor.isActive("bold"), "note-bold");
  addButton("learningNotes.toolbar.italic", () => chain().toggleItalic().run(), () => editor.isActive("italic"));
  addButton("learningNotes.toolbar.underline", () => chain().toggleUnderline().run(), () => editor.isActive("underline"));
  addButton("learningNotes.toolbar.highlight", () => chain().toggleHighlight().run(), () => editor.isActive("highlight"));
  addButton("learningNotes.toolbar.bulletList", () => chain().toggleBulletList().run(), () => editor.isActive("bulletList"));
  addButton("learningNotes.toolbar.orderedList", () => chain().toggleOrderedList().run(), () => editor.isActive("orderedList"));
  addButton("learningNotes.toolbar.horizontalRule", () => chain().setHorizontalRule().run());
  addButton("learningNotes.toolbar.insertTable", () => chain().insertTable({ rows: 3, cols: 3, withHeaderRow: true }).run());
  addButton("learningNotes.toolbar.addColumnAfter", () => chain().addColumnAfter().run());
  addButton("learningNotes.toolbar.addRowAfter", () => chain().addRowAfter().run());
  addButton("learningNotes.toolbar.deleteTable", () => chain().deleteTable().run());
  addButton("common.paste", () => {
    callHandler("learningNotePasteRequested", []).then((data) => {
      if (data && data.html) editor.chain().focus().insertContent(data.html).run();
      else if (data && data.text) editor.chain().focus().insertContent(data.text.split("\n").map((line) => ({ type: "paragraph", content: line ? [{ type: "text", text: line }] : [] }))).run();
    }).catch(() => {});
  });
  addButton("common.clear", () => chain().clearContent(true).run());
  const spacer = document.createElement("span");
  spacer.className = "spacer";
  document.getElementById("toolbar").appendChild(spacer);
  const badge = document.createElement("span");
  badge.className = "badge";
  badge.id = "note-local-badge";
  badge.textContent = t("learningNotes.toolbar.local");
  document.getElementById("toolbar").appendChild(badge);
  const count = document.createElement("span");
  count.className = "count";
  count.id = "note-count";
  document.getElementById("toolbar").appendChild(count);
  addButton("learningNotes.toolbar.deleteNote", () => {
    if (!saving) callHandler("learningNoteDeleteRequested", []).catch(() => {});
  }, null, "note-delete");
  addButton("learningNotes.toolbar.saveNote", () => {
    if (!saving) callHandler("learningNoteSaveRequested", [editor.getHTML()]).catch(() => {});
  }, null, "note-save");
}

function setLocalBadge(flag) {
  const badge = document.getElementById("note-local-badge");
  if (badge) badge.classList.toggle("shown", !!flag);
}

function start() {
  editor = new Editor({
    element: document.getElementById("editor"),
    extensions: [
      StarterKit,
      Underline,
      Highlight,
      TextStyle,
      Table.configure({ resizable: false }),
      TableRow,
      TableHeader,
      TableCell,
      // The word's prompt stands in the empty editor; it is never part of the note.
      Placeholder.configure({
        placeholder: typeof window.__learningNotePlaceholder === "string" && window.__learningNotePlaceholder !== ""
          ? window.__learningNotePlaceholder : t("note.editor.placeholder"),
      }),
    ],
    content: typeof window.__learningNoteInitialHtml === "string" ? window.__learningNoteInitialHtml : "",
    onUpdate: ({ editor: current }) => {
      refreshToolbar();
      callHandler("learningNoteChanged", [current.getHTML()]).catch(() => {});
    },
    onSelectionUpdate: refreshToolbar,
  });
  buildToolbar();
  setLocalBadge(window.__learningNoteIsLocal === true);
  refreshToolbar();
  ready = true;
  if (host) callHandler("learningNoteReady", []).catch(() => {});
}

window.learningNoteTiptap = {
  isReady: () => ready,
  setContent: (html, emitUpdate) => {
    if (!editor) return false;
    editor.commands.setContent(typeof html === "string" ? html : "", !!emitUpdate);
    refreshToolbar();
    // True once the content is in: the host stops its retries.
    return true;
  },
  getHTML: () => (editor ? editor.getHTML() : ""),
  setSaving: (flag) => {
    saving = !!flag;
    if (editor) editor.setEditable(!saving);
    refreshToolbar();
  },
  setLocalBadge,
};

window.addEventListener("error", (event) => {
  if (!ready) callHandler("learningNoteError", [String(event.message || "error")]).catch(() => {});
});

connectHost();
start();
