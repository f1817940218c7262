/*
 * Converts between note HTML, the text a reader sees and clipboard markup. Parsing goes through
 * Gumbo: one loop collects visible text from the tree, another writes the tree back out as HTML,
 * and both keep an explicit stack so that deep nesting cannot exhaust the call stack. Input with
 * too many "<" characters skips the parser and is reduced by a plain scan. Renaming of "b" and "i"
 * works on the markup as text, after any serialising. The functions share no mutable state, as
 * parser options are copied for each call.
 */
#include "services/learning_notes/learning_note_text.h"

#include "services/utils/text_semantics.h"

#include <QByteArray>
#include <QRegularExpression>

#include <gumbo.h>

#include <memory>
#include <utility>
#include <vector>

namespace corvanta {

namespace {

// Keeps the options the tree was parsed with, because Gumbo frees the tree through their
// deallocator. The options are only pointed to, so they must outlive the tree: callers declare
// them first, and locals are destroyed in reverse order.
struct GumboOutputDeleter {
    const GumboOptions* options;
    void operator()(GumboOutput* output) const {
        if (output != nullptr) {
            gumbo_destroy_output(options, output);
        }
    }
};
using GumboTree = std::unique_ptr<GumboOutput, GumboOutputDeleter>;

// Writes the parse mode through the const pointer, so a caller must pass its own modifiable copy
// of the options and never kGumboDefaultOptions itself. GUMBO_TAG_LAST means no fragment context,
// which makes Gumbo build a whole document.
GumboTree parseHtml(const QByteArray& utf8, bool fragment, const GumboOptions* options) {
    GumboOptions* editable = const_cast<GumboOptions*>(options);
    editable->fragment_context = fragment ? GUMBO_TAG_BODY : GUMBO_TAG_LAST;
    editable->fragment_namespace = GUMBO_NAMESPACE_HTML;
    return GumboTree(gumbo_parse_with_options(options, utf8.constData(),
                                              static_cast<size_t>(utf8.size())),
                     GumboOutputDeleter{options});
}

QString tagNameOf(const GumboElement& element) {
    if (element.tag != GUMBO_TAG_UNKNOWN) {
        return QString::fromLatin1(gumbo_normalized_tagname(element.tag));
    }
    GumboStringPiece piece = element.original_tag;
    gumbo_tag_from_original_text(&piece);
    return QString::fromUtf8(piece.data, static_cast<qsizetype>(piece.length)).toLower();
}

bool isSkippedContainer(GumboTag tag) {
    return tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_STYLE || tag == GUMBO_TAG_NOSCRIPT ||
           tag == GUMBO_TAG_TEMPLATE;
}

// Lists and tables are absent here: a list gets its line feeds from its items, so
// "<ul><li>a</li><li>b</li></ul>" gives "a", a line feed, "b" and a line feed, with no further one
// for the list itself.
bool endsWithLineFeed(GumboTag tag) {
    switch (tag) {
        case GUMBO_TAG_BLOCKQUOTE:
        case GUMBO_TAG_DIV:
        case GUMBO_TAG_H1:
        case GUMBO_TAG_H2:
        case GUMBO_TAG_H3:
        case GUMBO_TAG_H4:
        case GUMBO_TAG_H5:
        case GUMBO_TAG_H6:
        case GUMBO_TAG_LI:
        case GUMBO_TAG_P:
        case GUMBO_TAG_PRE:
            return true;
        default:
            return false;
    }
}

// Null means the node type cannot hold children, as with text and comments; serializeChildren
// treats that like an element whose children are all done.
const GumboVector* childrenOf(const GumboNode* node) {
    if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE) {
        return &node->v.element.children;
    }
    if (node->type == GUMBO_NODE_DOCUMENT) {
        return &node->v.document.children;
    }
    return nullptr;
}

// Walks without recursion: note HTML comes from the server and the clipboard, nested at will.
void appendVisibleText(const GumboVector& topLevel, QString& buffer) {
    struct Frame {
        const GumboVector* children;
        unsigned int next;
        GumboTag closing;
    };
    // The top level belongs to no element the walk has opened. GUMBO_TAG_LAST is not among the
    // line-feed tags, so finishing this frame adds nothing.
    std::vector<Frame> stack{{&topLevel, 0, GUMBO_TAG_LAST}};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next >= frame.children->length) {
            // Copied out first, because pop_back destroys the frame that the reference points to.
            const GumboTag closing = frame.closing;
            stack.pop_back();
            if (endsWithLineFeed(closing)) {
                buffer += QLatin1Char('\n');
            }
            continue;
        }
        // The index moves on before anything is pushed: push_back may reallocate the stack and
        // invalidate the frame reference, so the frame must not be touched after a push in the
        // same round.
        const auto* node = static_cast<const GumboNode*>(frame.children->data[frame.next++]);
        switch (node->type) {
            case GUMBO_NODE_TEXT:
            case GUMBO_NODE_WHITESPACE:
            case GUMBO_NODE_CDATA:
                buffer += QString::fromUtf8(node->v.text.text);
                break;
            case GUMBO_NODE_ELEMENT:
            case GUMBO_NODE_TEMPLATE: {
                const GumboTag tag = node->v.element.tag;
                // Leaving the switch without a push drops the element together with everything
                // below it.
                if (isSkippedContainer(tag) || node->type == GUMBO_NODE_TEMPLATE) {
                    break;
                }
                if (tag == GUMBO_TAG_BR) {
                    buffer += QLatin1Char('\n');
                    break;
                }
                // The tag travels with the frame so that its line feed comes after the content:
                // "<p>a</p><p>b</p>" yields a line feed after "a" and another after "b".
                stack.push_back({&node->v.element.children, 0, tag});
                break;
            }
            default:
                break;
        }
    }
}

// These elements have no content and no end tag in HTML, so the serialiser writes the start tag
// alone and opens no frame for them.
bool isVoidElement(GumboTag tag) {
    switch (tag) {
        case GUMBO_TAG_AREA:
        case GUMBO_TAG_BASE:
        case GUMBO_TAG_BASEFONT:
        case GUMBO_TAG_BGSOUND:
        case GUMBO_TAG_BR:
        case GUMBO_TAG_COL:
        case GUMBO_TAG_EMBED:
        case GUMBO_TAG_FRAME:
        case GUMBO_TAG_HR:
        case GUMBO_TAG_IMG:
        case GUMBO_TAG_INPUT:
        case GUMBO_TAG_KEYGEN:
        case GUMBO_TAG_LINK:
        case GUMBO_TAG_META:
        case GUMBO_TAG_PARAM:
        case GUMBO_TAG_SOURCE:
        case GUMBO_TAG_TRACK:
        case GUMBO_TAG_WBR:
            return true;
        default:
            return false;
    }
}

// HTML does not decode character references inside these elements, so escaping their text on the
// way out would change it: "a&b" would come back as "a&amp;b".
bool isRawTextParent(GumboTag tag) {
    return tag == GUMBO_TAG_STYLE || tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_XMP ||
           tag == GUMBO_TAG_IFRAME || tag == GUMBO_TAG_NOEMBED || tag == GUMBO_TAG_NOFRAMES ||
           tag == GUMBO_TAG_PLAINTEXT;
}

QString escapeHtml(QString text, bool attribute) {
    // The ampersand has to go first. Done after the others, it would escape their output again,
    // and "<" would end up as "&amp;lt;".
    text.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    text.replace(QChar(0x00A0), QLatin1String("&nbsp;"));
    // Attribute values are written between double quotes, so there the quote must be escaped,
    // while "<" and ">" may stay; in text it is the other way round.
    if (attribute) {
        text.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    } else {
        text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
        text.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    }
    return text;
}

bool isClipboardJunk(const GumboNode* node) {
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE) {
        return false;
    }
    const GumboTag tag = node->v.element.tag;
    return isSkippedContainer(tag) || tag == GUMBO_TAG_META || tag == GUMBO_TAG_LINK;
}

// The HTML fragment serialisation of the children, without the junk elements.
QString serializeChildren(const GumboNode* parent) {
    QString out;
    // Holds the element and not just its child list, since the end tag needs its name and a text
    // child needs to know what it sits in.
    struct Frame {
        const GumboNode* element;
        unsigned int next;
    };
    std::vector<Frame> stack{{parent, 0}};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        const GumboVector* children = childrenOf(frame.element);
        if (children == nullptr || frame.next >= children->length) {
            const GumboNode* done = frame.element;
            stack.pop_back();
            // The stack is empty only once the starting node itself is finished. Its end tag is
            // left out, as its start tag was never written, which makes the result inner HTML.
            if (!stack.empty()) {
                out += QLatin1String("</") + tagNameOf(done->v.element) + QLatin1Char('>');
            }
            continue;
        }
        const auto* node = static_cast<const GumboNode*>(children->data[frame.next++]);
        switch (node->type) {
            case GUMBO_NODE_TEXT:
            case GUMBO_NODE_WHITESPACE:
            case GUMBO_NODE_CDATA: {
                const QString text = QString::fromUtf8(node->v.text.text);
                const bool raw = (frame.element->type == GUMBO_NODE_ELEMENT) &&
                                 isRawTextParent(frame.element->v.element.tag);
                out += raw ? text : escapeHtml(text, false);
                break;
            }
            // Comments survive here, whereas appendVisibleText ignores them.
            case GUMBO_NODE_COMMENT:
                out += QLatin1String("<!--") + QString::fromUtf8(node->v.text.text) +
                       QLatin1String("-->");
                break;
            case GUMBO_NODE_ELEMENT:
            case GUMBO_NODE_TEMPLATE: {
                if (isClipboardJunk(node)) {
                    break;
                }
                const GumboElement& element = node->v.element;
                out += QLatin1Char('<') + tagNameOf(element);
                for (unsigned int i = 0; i < element.attributes.length; ++i) {
                    const auto* attribute =
                        static_cast<const GumboAttribute*>(element.attributes.data[i]);
                    out += QLatin1Char(' ') + QString::fromUtf8(attribute->name) +
                           QLatin1String("=\"") +
                           escapeHtml(QString::fromUtf8(attribute->value), true) +
                           QLatin1Char('"');
                }
                out += QLatin1Char('>');
                if (!isVoidElement(element.tag)) {
                    stack.push_back({node, 0});
                }
                break;
            }
            default:
                break;
        }
    }
    return out;
}

// Looks only at the direct children of the root "html" element. A frameset page has no body there,
// so the result can be null even after a successful parse.
const GumboNode* findBody(const GumboNode* root) {
    if (root == nullptr || root->type != GUMBO_NODE_ELEMENT) {
        return nullptr;
    }
    const GumboVector& children = root->v.element.children;
    for (unsigned int i = 0; i < children.length; ++i) {
        const auto* child = static_cast<const GumboNode*>(children.data[i]);
        if (child->type == GUMBO_NODE_ELEMENT && child->v.element.tag == GUMBO_TAG_BODY) {
            return child;
        }
    }
    return nullptr;
}

// The HTML5 tree builder's scope checks grow with the nesting, so deeply nested hostile input
// costs quadratic time; past this many tag openings the text is read without the parser.
constexpr qsizetype kMaxParsedTags = 10000;

// Counts each "<", end tags included. 5000 paragraphs of the form "<p>a</p>" hold exactly 10000
// and are still parsed; one more "<" switches to the plain scan.
bool tooMuchMarkup(const QString& html) {
    return html.count(QLatin1Char('<')) > kMaxParsedTags;
}

// Everything outside angle brackets, for markup too large to parse.
QString textOutsideTags(const QString& html) {
    QString out;
    // The output can never be longer than the input, so one allocation is enough.
    out.reserve(html.size());
    bool inTag = false;
    for (const QChar ch : html) {
        if (ch == QLatin1Char('<')) {
            inTag = true;
        } else if (ch == QLatin1Char('>')) {
            inTag = false;
        } else if (!inTag) {
            out += ch;
        }
    }
    return out;
}

QString replaceTag(QString html, const QString& from, const QString& to) {
    // The lookahead demands white space or ">" right after the name, so "b" does not match "<br>"
    // or "<body>". It also consumes nothing, which keeps attributes: "<b class="x">" becomes
    // "<strong class="x">". The name goes into the pattern unescaped and must therefore be a plain
    // tag name.
    const QRegularExpression opening(QStringLiteral("<\\s*") + from + QStringLiteral("(?=\\s|>)"),
                                     QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression closing(QStringLiteral("</\\s*") + from + QStringLiteral("\\s*>"),
                                     QRegularExpression::CaseInsensitiveOption);
    html.replace(opening, QLatin1Char('<') + to);
    html.replace(closing, QLatin1String("</") + to + QLatin1Char('>'));
    return html;
}

}  // namespace

QString learningNotePlainText(const QString& html) {
    if (html.isEmpty()) {
        return {};
    }
    QString buffer;
    if (tooMuchMarkup(html)) {
        buffer = textOutsideTags(html);
    } else {
        GumboOptions options = kGumboDefaultOptions;
        // The parser's error list is never read; keeping none bounds its memory.
        options.max_errors = 0;
        const GumboTree tree = parseHtml(html.toUtf8(), true, &options);
        // For a fragment Gumbo returns an "html" root with the parsed nodes directly below it, so
        // there is no body to look for.
        if (tree && tree->root != nullptr && tree->root->type == GUMBO_NODE_ELEMENT) {
            appendVisibleText(tree->root->v.element.children, buffer);
        }
    }
    buffer.replace(QChar(0x00A0), QLatin1Char(' '));
    // Pairs go before single carriage returns; the other way round, one "\r\n" would turn into two
    // line feeds.
    buffer.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    buffer.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    static const QRegularExpression manyLineFeeds(QStringLiteral("\n{3,}"));
    // Three paragraphs "a", "<br>" and "b" leave three line feeds between the letters: one from
    // the end of "a", one from the break and one from the end of its paragraph. Cutting them to
    // two shows a single blank line, the same text learningNoteHtmlFromText would build those
    // paragraphs from.
    buffer.replace(manyLineFeeds, QStringLiteral("\n\n"));
    return jsTrim(buffer);
}

// Counts after trimming, so an editor's empty paragraph "<p><br></p>", which holds only line
// feeds, gives 0, a count LearningNotesApi::checkSaveable rejects.
int learningNoteCharacterCount(const QString& html) {
    const QString text = learningNotePlainText(html);
    return text.isEmpty() ? 0 : graphemeCount(text);
}

// Uses patterns only and never parses, so markup other than the two renamed tags passes through
// unchanged. "<b><i>x</i></b>" becomes "<strong><em>x</em></strong>", and a second run finds
// nothing left to rename.
QString normalizeLearningNoteHtml(const QString& html) {
    const QString trimmed = jsTrim(html);
    if (trimmed.isEmpty()) {
        return {};
    }
    return replaceTag(replaceTag(trimmed, QStringLiteral("b"), QStringLiteral("strong")),
                      QStringLiteral("i"), QStringLiteral("em"));
}

QString learningNoteHtmlFromText(const QString& text) {
    QString escaped = text;
    // First, so that the ampersands of the entities added below are not escaped again.
    escaped.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    escaped.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    escaped.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    escaped.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    escaped.replace(QLatin1Char('\''), QLatin1String("&#39;"));
    QString out;
    // Empty parts are kept: "a\n\nb" becomes "<p>a</p><p><br></p><p>b</p>", a final line feed adds
    // one blank paragraph, and empty text gives a single blank paragraph, not an empty string.
    for (const QString& line : escaped.split(QLatin1Char('\n'))) {
        out += jsIsBlank(line) ? QStringLiteral("<p><br></p>")
                               : QStringLiteral("<p>") + line + QStringLiteral("</p>");
    }
    return out;
}

QString learningNoteHtmlFromClipboard(const QString& html) {
    // Past the limit the formatting is given up: only the characters outside tags remain, and they
    // are rebuilt as paragraphs.
    if (tooMuchMarkup(html)) {
        return learningNoteHtmlFromText(textOutsideTags(html));
    }
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;
    const GumboTree tree = parseHtml(html.toUtf8(), false, &options);
    const GumboNode* body = tree ? findBody(tree->root) : nullptr;
    if (body == nullptr) {
        return normalizeLearningNoteHtml(html);
    }
    return normalizeLearningNoteHtml(serializeChildren(body));
}

}  // namespace corvanta
