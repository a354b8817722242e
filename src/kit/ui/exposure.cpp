// Screen-reader exposure of the kit's widgets. Qt Quick exposes an item once its `Accessible` attached
// object exists, and making that object (with the interface Qt then creates) was half the cost of every
// label. So the kit makes it only while an assistive technology listens: for each widget as it is built,
// and for every widget under the host at the moment one starts listening.
//
// What is said is what a player hears, not what the screen draws: sentence case rather than the capitals
// of titles and buttons, no arrows or marks, and a key hint («[J]») moved to the control's description
// and key binding. Buttons get an interface of their own, because Qt Quick's reports every item enabled.
#include "kit/ui/kit.h"

#include "kit/ui/frame.h"
#include "kit/ui/outlined_text.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>

#include <vector>

namespace korvane::kit {

namespace {

// Drawn marks that mean nothing when read aloud.
bool is_mark(QChar c) {
    static const QString marks = QStringLiteral("▶◀►◄▸◂✓✔✗✘○●█▌▐■□→←↑↓★☆•");
    return marks.contains(c);
}

// Runs of spaces, tabs and line breaks as one space, trimmed; the no-break spaces of French
// typography stay where they are.
QString collapsed(const QString& text) {
    QString out;
    out.reserve(text.size());
    bool gap = false;
    for (QChar c : text) {
        const bool blank = c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
        if (blank) {
            gap = !out.isEmpty();
            continue;
        }
        if (gap) out += u' ';
        gap = false;
        out += c;
    }
    return out;
}

// Words that keep their capitals, and the game's proper names, which keep their first one.
QString kept_case(const QString& upper) {
    static const QStringList acronyms = {QStringLiteral("IA"),   QStringLiteral("API"),  QStringLiteral("URL"),
                                         QStringLiteral("PDF"),  QStringLiteral("SQL"),  QStringLiteral("HTML"),
                                         QStringLiteral("JSON"), QStringLiteral("OK"),   QStringLiteral("PIN"),
                                         QStringLiteral("SMS"),  QStringLiteral("RGPD"), QStringLiteral("CSV")};
    static const QStringList names = {QStringLiteral("KORVANE"), QStringLiteral("LUMIO"), QStringLiteral("VASTO"),
                                      QStringLiteral("BREVO")};
    if (acronyms.contains(upper)) return upper;
    if (names.contains(upper)) return upper.left(1) + upper.mid(1).toLower();
    return {};
}

// Lowers the words written in capitals (two letters or more) that begin before `limit`, and gives a
// sentence that began with one its capital back; words in any other case are the text's own and stay as
// they are. A hyphenated word («A-T-IL») is one word, and one with a digit is a code, kept as it is.
QString sentence_case(const QString& text, qsizetype limit) {
    static const QRegularExpression word(QStringLiteral("[\\p{L}\\p{N}'’]+(?:-[\\p{L}\\p{N}'’]+)*"));
    QString out = text;
    auto it = word.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedStart() >= limit) break;
        const QString w = m.captured();
        int letters = 0;
        bool all_upper = true;
        for (QChar c : w) {
            if (c.isDigit()) all_upper = false;
            if (!c.isLetter()) continue;
            ++letters;
            if (!c.isUpper()) all_upper = false;
        }
        // A lone capital is a letter (an option's «A»), except «À», which is a word.
        if (!all_upper || (letters < 2 && w != u"À")) continue;
        QString lowered = kept_case(w);
        if (lowered.isEmpty()) {
            lowered = w.toLower();
            // The start of the text or of a sentence (a full stop followed by a space, not «.EXE»).
            const QString left = text.left(m.capturedStart());
            const QString before = left.trimmed();
            const bool starts = before.isEmpty() || (left.back().isSpace() &&
                                                     (before.endsWith(u'.') || before.endsWith(u'!') || before.endsWith(u'?')));
            if (starts) lowered[0] = lowered[0].toUpper();
        }
        out.replace(m.capturedStart(), m.capturedLength(), lowered);
    }
    return out;
}

bool& exposing_flag() {
    static bool on = QAccessible::isActive();
    return on;
}

// The actions of `on_exposing`, with what they belong to.
std::vector<std::pair<QPointer<QObject>, std::function<void()>>>& exposing_actions() {
    static std::vector<std::pair<QPointer<QObject>, std::function<void()>>> actions;
    return actions;
}

class Observer : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override {
        exposing_flag() = active;
        if (active && host()) expose_tree(host());
        auto& actions = exposing_actions();
        std::erase_if(actions, [](const auto& a) { return a.first.isNull(); });
        if (!active) return;
        const auto now = actions;  // an action may add another
        for (const auto& [context, action] : now)
            if (context) action();
    }
};

// The attached type's name is looked up in a QML context: an item made from C++ (an answer card's
// input) has none, and takes its nearest ancestor's.
QQmlContext* context_of(QQuickItem* item) {
    for (QQuickItem* p = item; p; p = p->parentItem())
        if (QQmlContext* c = qmlContext(p)) return c;
    return nullptr;
}

void write(QQuickItem* item, const char* name, const QVariant& value) {
    QQmlProperty(item, QStringLiteral("Accessible.") + QLatin1String(name), context_of(item)).write(value);
}

// Roots taken out of what screen readers find (`hide_from_readers`); while there is none, a widget
// being exposed does not look up its ancestors.
int& hidden_roots() {
    static int n = 0;
    return n;
}

bool hidden_from_readers(const QQuickItem* item) {
    if (hidden_roots() == 0) return false;
    for (const QQuickItem* p = item; p; p = p->parentItem())
        if (p->property("kitHidden").toBool()) return true;
    return false;
}

// The letters of a text without its spaces, which French typesetting adds or makes no-break ones.
QString unspaced(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!c.isSpace()) out += c;
    return out;
}

// What a text widget shows: a title its caption as the caller wrote it, before the capitals it is drawn
// in, for as long as it shows that caption.
QString shown_text(const QQuickItem* item) {
    if (auto* t = qobject_cast<const OutlinedText*>(item)) {
        const QString given = t->property("kitGiven").toString();
        return !given.isEmpty() && unspaced(given.toUpper()) == unspaced(t->text()) ? given : t->text();
    }
    return item->property(item->property("rich").toBool() ? "plainText" : "text").toString();
}

// What a screen reader says for a text widget: what `set_spoken` gave, or what it shows, with the bank's
// capitals kept from where `keep_case` said.
QString spoken_words(const QQuickItem* item) {
    const QString given = item->property("kitSpoken").toString();
    const QVariant keep = item->property("kitKeepCase");
    return spoken_text(given.isEmpty() ? shown_text(item) : given, keep.isValid() ? keep.toLongLong() : -1).name;
}

void refresh_text(QQuickItem* item) {
    const QString w = spoken_words(item);
    const bool shown = !w.isEmpty() && !hidden_from_readers(item);
    write(item, "name", w);
    write(item, "ignored", !shown);
    item->setProperty("kitNode", shown);
}

// A static text named by what it shows, and passed over while it shows nothing or is hidden; `changed`
// is the signature of the signal that tells its text changed.
void expose_text(QQuickItem* item, const char* changed) {
    write(item, "role", QAccessible::StaticText);
    refresh_text(item);
    on_signal(item, changed, [item] { refresh_text(item); });
    const QString description = item->property("kitDescription").toString();
    if (!description.isEmpty()) write(item, "description", description);
    if (item->property("kitLanding").toBool()) write(item, "focusable", true);
}

// What a button says: the caption it was given (an option button's, without the mark of the chosen
// option, which `checked` carries), as spoken words; a name given to be said as it is, as it is.
SpokenText button_words(const ButtonBase* b) {
    const QString given = b->property("accessibleName").toString();
    if (b->name_as_given()) return {given, {}};
    return spoken_text(given.isEmpty() ? b->text() : given);
}

// Whether Qt Quick's tree holds the item as a node of its own (the kit's exposed, unignored widgets).
bool is_node(const QQuickItem* item) { return item->property("kitNode").toBool(); }

QAccessibleInterface* node_parent(const QQuickItem* item);

// A kit button as a screen reader sees it: named by its spoken caption, its shortcut as description
// and key binding, checkable for option buttons, disabled when it is, and pressed by the assistive
// press or toggle exactly as by a click (the same `activated` that the pointer and the keys send).
class ButtonAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit ButtonAccessible(ButtonBase* b) : QAccessibleObject(b) {}

    ButtonBase* button() const { return static_cast<ButtonBase*>(object()); }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
        return QAccessibleObject::interface_cast(t);
    }
    QWindow* window() const override { return button()->window(); }
    QAccessibleInterface* parent() const override { return node_parent(button()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QRect rect() const override {
        const ButtonBase* b = button();
        if (!b->window()) return {};
        const QRectF r = b->mapRectToScene(QRectF(0, 0, b->width(), b->height()));
        return QRect(b->window()->mapToGlobal(r.topLeft().toPoint()), r.size().toSize());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QString text(QAccessible::Text t) const override {
        const SpokenText words = button_words(button());
        switch (t) {
        case QAccessible::Name: return words.name;
        case QAccessible::Description:
            return words.shortcut.isEmpty() ? QString() : QStringLiteral("Raccourci : %1").arg(words.shortcut);
        case QAccessible::Accelerator: return words.shortcut;
        default: return {};
        }
    }
    QAccessible::State state() const override {
        const ButtonBase* b = button();
        QAccessible::State s;
        s.focusable = true;
        s.focused = b->hasActiveFocus();
        s.disabled = !b->isEnabled();
        s.checkable = b->property("checkable").toBool();
        s.checked = s.checkable && b->property("checked").toBool();
        s.pressed = b->down();
        s.invisible = !b->isVisible() || !b->window() || !b->window()->isVisible() || qFuzzyIsNull(b->opacity());
        return s;
    }

    QStringList actionNames() const override {
        QStringList names {pressAction(), setFocusAction()};
        if (button()->property("checkable").toBool()) names.insert(1, toggleAction());
        return names;
    }
    void doAction(const QString& action) override {
        ButtonBase* b = button();
        if (action == setFocusAction()) {
            if (b->isEnabled()) b->forceActiveFocus(Qt::OtherFocusReason);
            return;
        }
        const bool toggle = action == toggleAction() && b->property("checkable").toBool();
        if ((action == pressAction() || toggle) && b->isEnabled()) Q_EMIT b->activated();
    }
    QStringList keyBindingsForAction(const QString& action) const override {
        const QString key = button_words(button()).shortcut;
        if (action != pressAction() || key.isEmpty()) return {};
        return {key};
    }
};

// The node above a kit widget in Qt Quick's tree: its nearest ancestor that is a node, or the window.
QAccessibleInterface* node_parent(const QQuickItem* item) {
    QQuickItem* p = item->parentItem();
    QQuickWindow* w = item->window();
    QQuickItem* top = w ? w->contentItem() : nullptr;
    while (p && p != top && !is_node(p)) p = p->parentItem();
    if (p && p != top) return QAccessible::queryAccessibleInterface(p);
    return w ? QAccessible::queryAccessibleInterface(w) : nullptr;
}

QVariant read(const QQuickItem* item, const char* name) {
    auto* i = const_cast<QQuickItem*>(item);
    return QQmlProperty(i, QStringLiteral("Accessible.") + QLatin1String(name), context_of(i)).read();
}

// A kit text as a screen reader sees it: a static text named by its spoken words, whose Text interface
// holds those same characters (a reader that reads a text by characters or words gets them there), and
// which takes the focus when it is a screen's heading.
class TextAccessible : public QAccessibleObject, public QAccessibleTextInterface {
public:
    explicit TextAccessible(QQuickItem* item) : QAccessibleObject(item) {}

    QQuickItem* item() const { return static_cast<QQuickItem*>(object()); }
    QString words() const { return read(item(), "name").toString(); }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleObject::interface_cast(t);
    }
    QWindow* window() const override { return item()->window(); }
    QAccessibleInterface* parent() const override { return node_parent(item()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QRect rect() const override {
        const QQuickItem* i = item();
        if (!i->window()) return {};
        const QRectF r = i->mapRectToScene(QRectF(0, 0, i->width(), i->height()));
        return QRect(i->window()->mapToGlobal(r.topLeft().toPoint()), r.size().toSize());
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
        case QAccessible::Value: return words();
        case QAccessible::Description: return read(item(), "description").toString();
        default: return {};
        }
    }
    QAccessible::State state() const override {
        const QQuickItem* i = item();
        QAccessible::State s;
        s.readOnly = true;
        s.focusable = i->property("kitLanding").toBool();
        s.focused = i->hasActiveFocus();
        s.invisible = !i->isVisible() || !i->window() || !i->window()->isVisible() || qFuzzyIsNull(i->opacity());
        return s;
    }

    // The Text interface: the spoken words, read only, with no caret and no selection.
    QString text(int start, int end) const override {
        const QString w = words();
        start = std::clamp(start, 0, static_cast<int>(w.size()));
        end = std::clamp(end < 0 ? static_cast<int>(w.size()) : end, start, static_cast<int>(w.size()));
        return w.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(words().size()); }
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }
};

bool is_kit_text(const QObject* object) {
    return qobject_cast<const OutlinedText*>(object) || (object->inherits("QQuickText") && object->property("rich").isValid());
}

QAccessibleInterface* button_factory(const QString& key, QObject* object) {
    if (key == QLatin1String("korvane::kit::ButtonBase")) {
        auto* b = qobject_cast<ButtonBase*>(object);
        return b ? new ButtonAccessible(b) : nullptr;
    }
    if ((key == QLatin1String("QQuickText") || key == QLatin1String("korvane::kit::OutlinedText")) && is_kit_text(object) &&
        !object->property("kitDecorative").toBool())
        return new TextAccessible(static_cast<QQuickItem*>(object));
    return nullptr;
}

void expose_button(ButtonBase* b) {
    // The attached properties put the button in Qt Quick's tree; the interface above speaks for it.
    write(b, "role", QAccessible::Button);
    write(b, "focusable", true);
    const bool shown = !hidden_from_readers(b);
    write(b, "ignored", !shown);
    b->setProperty("kitNode", shown);
    auto refresh = [b] {
        write(b, "name", button_words(b).name);
        write(b, "checkable", b->property("checkable").toBool());
        write(b, "checked", b->property("checked").toBool());
    };
    refresh();
    on_signal(b, "textChanged()", refresh);
    on_signal(b, "accessibleNameChanged()", refresh);
    on_signal(b, "checkedChanged()", refresh);
    QObject::connect(b, &QQuickItem::enabledChanged, b, [b] {
        QAccessible::State changed;
        changed.disabled = true;
        QAccessibleStateChangeEvent e(b, changed);
        if (QAccessible::isActive()) QAccessible::updateAccessibility(&e);
    });
}

// A scroll area is named by what it holds (`accessibleName`, or a general name), and so is its bar.
void expose_scroll(QQuickItem* area) {
    write(area, "role", QAccessible::Pane);
    const bool shown = !hidden_from_readers(area);
    write(area, "ignored", !shown);
    area->setProperty("kitNode", shown);
    auto refresh = [area] {
        QString name = area->property("accessibleName").toString();
        if (name.isEmpty()) name = QStringLiteral("Zone de défilement");
        write(area, "name", name);
        for (QQuickItem* child : area->childItems())
            if (child->inherits("QQuickScrollBar")) {
                write(child, "role", QAccessible::ScrollBar);
                write(child, "name", QStringLiteral("Défilement : %1").arg(name));
                child->setProperty("kitNode", true);
            }
    };
    refresh();
    on_signal(area, "accessibleNameChanged()", refresh);
    on_signal(area, "barAttached()", refresh);
    // A screen reader that starts listening before the bar is made has it made now.
    QMetaObject::invokeMethod(area, "attachBar");
}

}  // namespace

SpokenText spoken_text(const QString& shown, qsizetype keep_from) {
    SpokenText out;
    // A key hint: a key or a short chord between brackets, «[J]», «[1]», «[Ctrl+Q]».
    static const QRegularExpression hint(
        QStringLiteral("\\s*\\[([^\\[\\]\\s]{1,5}|(?i:ctrl|alt|maj|shift)\\+[^\\[\\]\\s]{1,5})\\]"));
    // Where the text stops being the game's own, marked by a character no text holds, so that the steps
    // below carry it along.
    constexpr QChar KEEP(0xE000);
    QString s = shown;
    if (keep_from >= 0) s.insert(std::clamp<qsizetype>(keep_from, 0, s.size()), KEEP);
    if (const QRegularExpressionMatch m = hint.match(s); m.hasMatch()) out.shortcut = m.captured(1);
    s.remove(hint);
    QString clean;
    clean.reserve(s.size());
    for (QChar c : s) clean += is_mark(c) ? QChar(u' ') : c;
    clean = collapsed(clean);
    // The separators of the mono lines read as the punctuation they stand for.
    // French typesetting may have made the space before them a no-break one; the mark of the bank's
    // words may sit on either side.
    static const QRegularExpression slashes(
        QStringLiteral("[ \\x{00A0}\\x{202F}](\\x{E000}?)//(\\x{E000}?)[ \\x{00A0}\\x{202F}]"));
    // A «>» that ends the text is a speaker's name («TOUR 1  //  UTILISATEUR >»), said as a name.
    static const QRegularExpression arrow(
        QStringLiteral("[ \\x{00A0}\\x{202F}](\\x{E000}?)>(\\x{E000}?)(?:[ \\x{00A0}\\x{202F}]|$)"));
    clean.replace(slashes, QStringLiteral("\\1.\\2 "));
    clean.replace(arrow, QStringLiteral(" \\1:\\2 "));
    while (clean.startsWith(QStringLiteral("//")) || clean.startsWith(u'.'))
        clean = clean.mid(clean.startsWith(u'.') ? 1 : 2).trimmed();
    const qsizetype keep = clean.indexOf(KEEP);
    clean.remove(KEEP);
    out.name = sentence_case(clean, keep < 0 ? clean.size() : keep).trimmed();
    return out;
}

QString spoken(const QString& shown) { return spoken_text(shown).name; }

QString masked(const QString& shown) {
    static const QRegularExpression blocks(QStringLiteral("█+"));
    QString out = shown;
    out.replace(blocks, QStringLiteral(" [masqué] "));
    return out;
}

QString unmarked(const QString& shown) {
    QString clean;
    clean.reserve(shown.size());
    for (QChar c : shown) clean += is_mark(c) ? QChar(u' ') : c;
    return collapsed(clean);
}

void watch_accessibility() {
    static Observer* observer = [] {
        auto* o = new Observer;
        QAccessible::installActivationObserver(o);
        QAccessible::installFactory(button_factory);
        return o;
    }();
    (void)observer;
}

bool exposing() { return exposing_flag(); }

void on_exposing(QObject* context, std::function<void()> action) {
    if (!context || !action) return;
    auto& actions = exposing_actions();
    std::erase_if(actions, [](const auto& a) { return a.first.isNull(); });
    actions.emplace_back(context, std::move(action));
}

void expose(QQuickItem* item) {
    if (!item || item->property("kitExposed").toBool()) return;
    if (item->property("kitDecorative").toBool()) return;
    if (auto* b = qobject_cast<ButtonBase*>(item)) {
        expose_button(b);
    } else if (item->inherits("QQuickFlickable") && item->property("box").isValid()) {
        expose_scroll(item);
    } else if (auto* c = qobject_cast<CaptionFrame*>(item)) {
        // A chip is read as its words alone: its caption is the node, not the box.
        QQuickItem* words = c->caption();
        if (!words) return;
        expose_text(words, "textChanged(QString)");
    } else if (auto* t = qobject_cast<OutlinedText*>(item)) {
        expose_text(t, "changed()");
    } else if (item->inherits("QQuickText") && item->property("rich").isValid()) {
        // A kit label: a rich one is named by its words without their markup.
        expose_text(item, "textChanged(QString)");
    } else {
        return;
    }
    item->setProperty("kitExposed", true);
}

void decorative(QQuickItem* item) {
    if (!item) return;
    item->setProperty("kitDecorative", true);
    if (item->property("kitExposed").toBool()) {
        write(item, "ignored", true);
        item->setProperty("kitNode", false);
    }
    for (QQuickItem* child : item->childItems()) decorative(child);
}

// The item last marked as a landing: a screen marks its own as it is built, just before it is shown, so
// finding it costs a walk up from it rather than a walk through the whole screen.
QPointer<QQuickItem>& last_marked() {
    static QPointer<QQuickItem> item;
    return item;
}

void mark_landing(QQuickItem* item) {
    if (!item) return;
    last_marked() = item;
    item->setProperty("kitLanding", true);
    if (item->property("kitExposed").toBool()) write(item, "focusable", true);
}

// A chip speaks through its caption.
QQuickItem* text_node(QQuickItem* item) {
    if (auto* c = qobject_cast<CaptionFrame*>(item); c && !qobject_cast<ButtonBase*>(item)) return c->caption();
    return item;
}

void set_spoken(QQuickItem* item, const QString& words) {
    item = item ? text_node(item) : nullptr;
    if (!item) return;
    item->setProperty("kitSpoken", words);
    if (item->property("kitNode").isValid()) refresh_text(item);
}

void keep_case(QQuickItem* item, qsizetype from) {
    item = item ? text_node(item) : nullptr;
    if (!item) return;
    item->setProperty("kitKeepCase", static_cast<qlonglong>(from));
    if (item->property("kitNode").isValid()) refresh_text(item);
}

void set_description(QQuickItem* item, const QString& description) {
    if (!item) return;
    item->setProperty("kitDescription", description);
    if (item->property("kitExposed").toBool()) write(item, "description", description);
}

namespace {

bool decoration(const QQuickItem* item, const QQuickItem* root) {
    for (const QQuickItem* p = item; p && p != root; p = p->parentItem())
        if (p->property("kitDecorative").toBool()) return true;
    return false;
}

// Depth first, in layout order, among what is visible and not decoration: the first item that `fits`.
// Decoration is rare: it is looked for above a candidate only.
QQuickItem* first_under(QQuickItem* root, const std::function<bool(QQuickItem*)>& fits, QQuickItem* top = nullptr) {
    if (!top) top = root;
    for (QQuickItem* child : root->childItems()) {
        if (!child->isVisible()) continue;
        if (fits(child) && !decoration(child, top)) return child;
        if (QQuickItem* found = first_under(child, fits, top)) return found;
    }
    return nullptr;
}

}  // namespace

QQuickItem* landing(QQuickItem* root) {
    if (!root) return nullptr;
    if (QQuickItem* marked = last_marked(); marked && marked->isVisible()) {
        for (QQuickItem* p = marked; p; p = p->parentItem())
            if (p == root) return marked;
    }
    auto says = [](QQuickItem* i) { return !unmarked(shown_text(i)).isEmpty(); };
    if (QQuickItem* heading = first_under(root, [&](QQuickItem* i) { return qobject_cast<OutlinedText*>(i) && says(i); }))
        return heading;
    return first_under(root, [&](QQuickItem* i) { return is_kit_text(i) && says(i); });
}

bool land_focus(QQuickItem* root) {
    QQuickItem* to = landing(root);
    if (!to) return false;
    mark_landing(to);
    to->forceActiveFocus(Qt::OtherFocusReason);
    return true;
}

void hide_from_readers(QQuickItem* root, bool hidden) {
    if (!root || root->property("kitHidden").toBool() == hidden) return;
    root->setProperty("kitHidden", hidden);
    hidden_roots() += hidden ? 1 : -1;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        if (item->property("kitDecorative").toBool()) return;
        // A button that exposes itself (an answer card) is hidden with the rest.
        if (item->property("kitExposed").toBool() || qobject_cast<ButtonBase*>(item)) {
            // A chip's node is its caption, exposed in its place.
            QQuickItem* node = item;
            if (auto* c = qobject_cast<CaptionFrame*>(item); c && !qobject_cast<ButtonBase*>(item)) node = c->caption();
            if (node && is_kit_text(node)) {
                refresh_text(node);
            } else if (node) {
                const bool shown = !hidden_from_readers(node);
                write(node, "ignored", !shown);
                node->setProperty("kitNode", shown);
            }
        } else if (item->inherits("QQuickScrollBar") && item->property("kitNode").isValid()) {
            write(item, "ignored", hidden);
            item->setProperty("kitNode", !hidden);
        }
        for (QQuickItem* child : item->childItems()) walk(child);
    };
    walk(root);
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(root, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&changed);
    }
}

void expose_tree(QQuickItem* root) {
    if (!root || root->property("kitDecorative").toBool()) return;
    expose(root);
    for (QQuickItem* child : root->childItems()) expose_tree(child);
}

}  // namespace korvane::kit
