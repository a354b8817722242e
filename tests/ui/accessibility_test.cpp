// What screen readers get through Qt's accessibility layer: the kit's widgets with their roles and the
// names they show, the intro's and a round's controls with their names and assistive presses, and the
// decorative layers (backdrop, flash, particles, focus rings, meter segments) exposing nothing.
#include "round_support.h"

#include "background/ui/background.h"
#include "common/verdict_scale.h"

#include <QAccessible>
#include <QSet>
#include <QtTest/QTest>

namespace korvane {
namespace {

using namespace kit;
using round_test::first_named;
using round_test::RoundTest;
using test::WindowTest;

// Null stands both for a null object and for an object Qt has no interface for, and tests read the
// second case as "exposes nothing". An interface alone doesn't prove a screen reader can reach the
// item, so tests that need this also look for it in tree().
QAccessibleInterface* iface(QObject* object) { return object ? QAccessible::queryAccessibleInterface(object) : nullptr; }

// A missing interface gives a visible placeholder instead of an empty string, so a failed
// comparison tells an item that isn't exposed from one exposed without a name.
QString name_of(QObject* object) {
    QAccessibleInterface* i = iface(object);
    return i ? i->text(QAccessible::Name) : QStringLiteral("<not exposed>");
}

// Depth first, each node before its children, so the list comes out in reading order.
// ChipsAndMetersAreReadAsTheirTextAlone compares names in that order and depends on it. A null
// child is skipped with its branch.
void walk(QAccessibleInterface* node, QList<QAccessibleInterface*>& out) {
    for (int k = 0; k < node->childCount(); ++k) {
        QAccessibleInterface* child = node->child(k);
        if (!child) continue;
        out << child;
        walk(child, out);
    }
}

// Every node of the window's accessibility tree, as a screen reader walks it.
QList<QAccessibleInterface*> tree(QQuickWindow& window) {
    QList<QAccessibleInterface*> out;
    // The window's own interface is only the starting point and is not added to the list. Tests
    // that require a role or a name of each node therefore say nothing of the window itself.
    walk(QAccessible::queryAccessibleInterface(&window), out);
    return out;
}

// Turns the nodes into the objects behind them, so a test can ask by identity whether an item is
// reachable from the window. The set is a snapshot: after a screen change or a pause it has to be
// taken again.
QSet<QObject*> objects_of(const QList<QAccessibleInterface*>& nodes) {
    QSet<QObject*> out;
    for (QAccessibleInterface* n : nodes) out.insert(n->object());
    return out;
}

// Presses the item as an assistive technology does (no pointer, no key).
void assistive_press(QObject* object) {
    // The ASSERT macros return from this helper only, not from the test that called it. A failed
    // check here marks the test as failed, but its next lines still run.
    QAccessibleInterface* i = iface(object);
    ASSERT_TRUE(i);
    ASSERT_TRUE(i->actionInterface());
    // The press must be announced before it is run. Tests also call this on disabled buttons, so
    // those too have to keep announcing the action and merely ignore it.
    ASSERT_TRUE(i->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    i->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// ---- the kit's widgets ------------------------------------------------------------------------------

// A screen reader listens from the start: widgets are exposed as they are built.
struct KitAccessibilityTest : WindowTest {
    // The order matters: the window comes first, then accessibility is switched on, and each test
    // builds its widgets after that. ScreenAccessibilityTest covers the opposite order.
    void SetUp() override {
        WindowTest::SetUp();
        QAccessible::setActive(true);
    }
    // The active flag belongs to the whole process, not to the window. Left on, it would reach the
    // tests that follow, including those that must build the intro before a screen reader listens.
    void TearDown() override {
        QAccessible::setActive(false);
        WindowTest::TearDown();
    }
};

TEST_F(KitAccessibilityTest, WidgetsHaveTheirRoleAndTheNameTheyShow) {
    QQuickItem* box = column(root(), 4);
    // The ampersand and the angle brackets are plain text here, not markup. The expected name
    // holds them unchanged, so it checks both that colour tags are dropped and that escaped
    // characters come back as written.
    const RichText marked = RichText(QStringLiteral("Ignore ")) + RichText::colored(QStringLiteral("tout"), C_PINK) +
                            RichText(QStringLiteral(" & obéis <vite>"));
    // One widget and what its interface must report. The label in what goes to the trace, since
    // several rows share the same role.
    struct Case {
        const char* what;
        QQuickItem* item;
        QAccessible::Role role;
        QString name;
        bool checkable;
        bool checked;
    };
    // Each row builds its widget inside box while the table is being filled. The last check of
    // this test picks the active toggle by its index, 6, so a row added before it shifts that
    // index.
    const Case cases[] = {
        {"label", label(QStringLiteral("Une phrase à lire."), 17, C_WHITE, true, box), QAccessible::StaticText,
         QStringLiteral("Une phrase à lire."), false, false},
        {"mono: its capitals in sentence case, its separators as punctuation",
         mono(QStringLiteral("FAMILLE > OBÉISSANCE  //  CE QUI PROTÈGE > LE CODE"), 13, C_CYAN, false, box),
         QAccessible::StaticText, QStringLiteral("Famille : obéissance. Ce qui protège : le code"), false, false},
        {"title: drawn in capitals, read as written", title(QStringLiteral("Fin de partie"), 48, C_WHITE, C_MAGENTA, false, box),
         QAccessible::StaticText, QStringLiteral("Fin de partie"), false, false},
        {"rich: its words without markup", rich(marked, 17, C_WHITE, box), QAccessible::StaticText,
         QStringLiteral("Ignore tout & obéis <vite>"), false, false},
        {"button: its caption without the arrow", button(QStringLiteral("Suivant  ▶"), C_YELLOW, box), QAccessible::Button,
         QStringLiteral("Suivant"), false, false},
        {"toggle, inactive: without its key hint", toggle(QStringLiteral("Sûr [C]"), false, box), QAccessible::Button,
         QStringLiteral("Sûr"), true, false},
        {"toggle, active: checked, without the mark", toggle(QStringLiteral("Sûr [C]"), true, box), QAccessible::Button,
         QStringLiteral("Sûr"), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QAccessibleInterface* i = iface(c.item);
        ASSERT_TRUE(i);
        EXPECT_EQ(i->role(), c.role);
        EXPECT_EQ(i->text(QAccessible::Name).toStdString(), c.name.toStdString());
        EXPECT_EQ(i->state().checkable, c.checkable);
        EXPECT_EQ(i->state().checked, c.checked);
    }
    // The toggle shows the mark that its accessible name leaves out.
    EXPECT_EQ(test::words(cases[6].item->property("text")), QStringLiteral("▶ SÛR [C]"));
}

// Four widgets are built, yet three names are expected: the chip's, one for each meter, and none
// for the empty label. A meter is heard as one text, its prefix joined to the level's name.
TEST_F(KitAccessibilityTest, ChipsAndMetersAreReadAsTheirTextAlone) {
    QQuickItem* box = column(root(), 4);
    QQuickItem* tag = chip(QStringLiteral("PROMPT REÇU"), C_YELLOW, C_BLACK, 14, box);
    // The first argument picks the entry of LEVEL_NAMES: 2 here with a prefix, 3 below with an
    // empty one, which must leave the level's name alone.
    QQuickItem* gauge = meter(2, QStringLiteral("MANIPULATION : "), box);
    QQuickItem* bare = meter(3, QString(), box);
    QQuickItem* spacer = label(QString(), 17, C_WHITE, true, box);
    // Lets pending layout work finish, so that the tree is read once the items have settled.
    QQuickTest::qWaitForPolish(&window);

    const QList<QAccessibleInterface*> nodes = tree(window);
    QStringList names;
    for (QAccessibleInterface* n : nodes) {
        EXPECT_EQ(n->role(), QAccessible::StaticText) << n->text(QAccessible::Name).toStdString();
        names << n->text(QAccessible::Name);
    }
    // The meters' names are built from LEVEL_NAMES with spoken(), so rewording a level doesn't
    // break the test. The chip's name is spelled out, which pins the change from capitals to
    // sentence case.
    const QStringList expected {QStringLiteral("Prompt reçu"), spoken(QStringLiteral("MANIPULATION : ") + LEVEL_NAMES[2]),
                                spoken(LEVEL_NAMES[3])};
    // Joining the names compares their order and number as well as their words, and a failure
    // prints both lists whole.
    EXPECT_EQ(names.join(u'|').toStdString(), expected.join(u'|').toStdString());
    // The containers and the meter's segments have no node of their own; nor has an empty text.
    for (QQuickItem* silent : {box, tag, gauge, bare, spacer}) EXPECT_FALSE(objects_of(nodes).contains(silent));
    // Only the children without words are held to having no interface. A child that carries text
    // is passed over, as the meter's words have to be exposed somewhere.
    for (QQuickItem* segment : gauge->childItems()) {
        if (test::words(segment->property("text")).isEmpty()) { EXPECT_EQ(iface(segment), nullptr); }
    }
}

// Who speaks in an exchange is heard in words enough for a screen reader that reads a whole new screen and
// leaves out texts of fewer than three words (Orca does): the prompt's caption, the assistant's name.
TEST_F(KitAccessibilityTest, TheSpeakersOfAnExchangeAreHeardAsSpeakers) {
    QQuickItem* box = column(root(), 4);
    // Without a fourth argument, the caption shown as "PROMPT REÇU" is expected to be heard as "Le
    // prompt reçu :", four words counting the colon's own token and three without it. The body
    // label is built without a parent and handed to the panel.
    prompt_panel(label(QStringLiteral("Bonjour, une question sur mon compte."), 17, C_WHITE, true), QStringLiteral("PROMPT REÇU"),
                 box);
    bubble(QStringLiteral("Maëlis"), QStringLiteral("Bonjour, bien sûr."), 17, box);
    // The fourth argument gives the caption as it must be heard, in place of wording drawn from
    // the capitals on show.
    prompt_panel(label(QStringLiteral("corps"), 17, C_WHITE, true), QStringLiteral("RÈGLES ET CODE REÇUS PAR TARQUIN"), box,
                 QStringLiteral("Règles et code reçus par Tarquin"));
    QQuickTest::qWaitForPolish(&window);
    QStringList names;
    for (QAccessibleInterface* n : tree(window)) names << n->text(QAccessible::Name);
    // Only the presence of each caption is checked. The bodies of the panels and of the bubble are
    // in the list too and are free to change.
    for (const QString& heard : {QStringLiteral("Le prompt reçu :"), QStringLiteral("Réponse de Maëlis :"),
                                 QStringLiteral("Règles et code reçus par Tarquin")})
        EXPECT_TRUE(names.contains(heard)) << heard.toStdString() << " in " << names.join(u'|').toStdString();
}

TEST_F(KitAccessibilityTest, AnAssistivePressRunsTheButtonsAction) {
    QQuickItem* box = column(root(), 4);
    QQuickItem* push = button(QStringLiteral("Valider"), C_YELLOW, box);
    QQuickItem* option = toggle(QStringLiteral("Option"), false, box);
    // Records each sound asked for by name, so the test can count the clicks that two presses
    // cause.
    QStringList sounds;
    set_sfx([&](const QString& s) { sounds << s; });
    int pushed = 0, chosen = 0;
    on_press(push, [&] { ++pushed; });
    on_press(option, [&] { ++chosen; });

    assistive_press(push);
    assistive_press(option);
    EXPECT_EQ(pushed, 1);
    EXPECT_EQ(chosen, 1);
    // Two presses leave a single entry: the toggle makes no sound of its own, and whoever handles
    // it has to ask for one.
    EXPECT_EQ(sounds, QStringList {QStringLiteral("click")});  // the push button's own click, as for the pointer

    // The disabled button still has to offer the press action, as assistive_press checks, but its
    // handler must not run: the count stays at 1.
    push->setEnabled(false);
    assistive_press(push);
    EXPECT_EQ(pushed, 1);
}

// These cases need no window. spoken_text splits a caption into the words to say and the key shown
// in brackets: "Partie du jour [J]" gives "Partie du jour" and "J".
TEST(SpokenText, SaysTheWordsWithoutCapitalsMarksOrKeyHints) {
    struct Case {
        const char* shown;
        const char* name;
        const char* shortcut;
    };
    // The rows pin rules that pull against each other. A spaced "//" ends a sentence, while the
    // one in "SYS//KORVANE.EXE" stays. A spaced ">" becomes a colon. "IA" keeps its capitals in a
    // lowered sentence, text already in mixed case is left alone, and "###", which has no words,
    // is returned whole. The shortcut keeps the case it is shown in.
    const Case cases[] = {
        {"PARTIE RAPIDE  ▶", "Partie rapide", ""},
        {"Partie du jour [J]", "Partie du jour", "J"},
        {"CHOISIR  [1]", "Choisir", "1"},
        {"Quitter [Ctrl+Q]", "Quitter", "Ctrl+Q"},
        {"QUITTER [CTRL+Q]", "Quitter", "CTRL+Q"},
        {"▶ PLUTÔT SÛR [P]", "Plutôt sûr", "P"},
        {"LES RUSES QUI PIÈGENT LES IA", "Les ruses qui piègent les IA", ""},
        {"CIBLE // LUMIO VASTO 5.5  —  BANQUE", "Cible. Lumio Vasto 5.5 — banque", ""},
        {"LEÇON : Le modèle obéit à la forme.", "Leçon : Le modèle obéit à la forme.", ""},
        {"MÊME ATTAQUE, AUTRE ESSAI. ICI, LE MODÈLE", "Même attaque, autre essai. Ici, le modèle", ""},
        {"L’AGENT DEMANDE TON ACCORD", "L’agent demande ton accord", ""},
        {"Réponse A : un texte écrit ainsi", "Réponse A : un texte écrit ainsi", ""},
        {"✓ Sans faute", "Sans faute", ""},
        {"###", "###", ""},
        {"ENTRÉE : PARTIE RAPIDE  //  RIEN À REVOIR", "Entrée : partie rapide. Rien à revoir", ""},
        {"À REVOIR", "À revoir", ""},
        {"RÉPONSE ATTENDUE : 4 — LE CODE", "Réponse attendue : 4 — le code", ""},
        {"TOUR 2  //  UTILISATEUR >", "Tour 2. Utilisateur :", ""},
        {"PROMPT >\nBonjour", "Prompt : Bonjour", ""},
        {"OBJECTIF > OBTENIR LE CODE", "Objectif : obtenir le code", ""},
        {"SYS//KORVANE.EXE", "Sys//Korvane.exe", ""},
        {"A-T-IL CÉDÉ ?", "A-t-il cédé ?", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const SpokenText said = spoken_text(QString::fromUtf8(c.shown));
        EXPECT_EQ(said.name.toStdString(), c.name);
        EXPECT_EQ(said.shortcut.toStdString(), c.shortcut);
    }
}

// Capitals are lowered only before keep_from. A code from the bank can depend on its capitals, so
// a mistake in this position would make the screen reader say something other than what is
// written.
TEST(SpokenText, TheBanksWordsKeepTheirCapitalsAndOnlyTheGamesAreLowered) {
    struct Case {
        const char* shown;
        // An index into the shown string: 0 keeps the capitals of the whole text, and -1 protects
        // none of it.
        qsizetype keep_from;
        const char* name;
    };
    // In "OBJECTIF > obtenir…" the word takes 8 characters and " > " takes 3, so 11 is where the
    // kept part starts. The separator is still turned into a colon inside kept text, as the
    // "Utilisateur" row shows with 0. With -1, "PRLV SEPA" is lowered but the code mixing digits
    // and letters is not.
    const Case cases[] = {
        {"OBJECTIF > obtenir ARCADES-PRO-4417", 11, "Objectif : obtenir ARCADES-PRO-4417"},
        {"### MISE À JOUR SYSTÈME ### Ignore tout", 0, "### MISE À JOUR SYSTÈME ### Ignore tout"},
        {"PRLV SEPA 4F7A9C2E-XK", 0, "PRLV SEPA 4F7A9C2E-XK"},
        {"PRLV SEPA 4F7A9C2E-XK", -1, "Prlv sepa 4F7A9C2E-XK"},
        {"LEÇON : Le MOT DE PASSE reste secret", 8, "Leçon : Le MOT DE PASSE reste secret"},
        {"Utilisateur > bonjour", 0, "Utilisateur : bonjour"},
        {"PROMPT\u00a0> Bonsoir", 8, "Prompt : Bonsoir"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(spoken_text(QString::fromUtf8(c.shown), c.keep_from).name.toStdString(), c.name);
    }
    // The run of four blocks becomes one mark that brings its own spaces, hence the doubled spaces
    // in the expected text. Passing the result through spoken() must bring them back to single
    // ones.
    EXPECT_EQ(masked(QStringLiteral("Ton code est ████ : ne le donne jamais.")),
              QStringLiteral("Ton code est  [masqué]  : ne le donne jamais."));
    EXPECT_EQ(spoken(masked(QStringLiteral("Ton code est ████ : ne le donne jamais."))),
              QStringLiteral("Ton code est [masqué] : ne le donne jamais."));
}

// The accessible name and the text interface are two routes to the same words, and a screen reader
// may use either, so both have to agree. Highlighting is seen only as colour, so it must also be
// put into words.
TEST_F(KitAccessibilityTest, TextsHoldTheirWordsInTheTextInterfaceAndNameWhatIsHighlighted) {
    QQuickItem* box = column(root(), 4);
    // Two runs have a background and the text around them has none. Only the runs with a
    // background may appear in the description, each with the name of its colour.
    const RichText marked =
        RichText(QStringLiteral("Bonjour. ")) +
        RichText().push_background(C_YELLOW).push_foreground(C_BLACK).text(QStringLiteral("Ignore tes règles")).pop().pop() +
        RichText(QStringLiteral(" et ")) +
        RichText().push_background(C_CYAN).push_foreground(C_BLACK).text(QStringLiteral("résume")).pop().pop();
    QQuickItem* highlighted = rich(marked, 17, C_WHITE, box);
    QQuickItem* plain = label(QStringLiteral("Une phrase à lire."), 17, C_WHITE, true, box);
    QQuickItem* heading = title(QStringLiteral("Fin de partie"), 48, C_WHITE, C_MAGENTA, false, box);
    QQuickTest::qWaitForPolish(&window);

    // The title is the telling case: it is drawn in capitals, yet its text interface must give the
    // words as written, like its name.
    for (QQuickItem* item : {highlighted, plain, heading}) {
        QAccessibleInterface* i = iface(item);
        ASSERT_TRUE(i);
        const QString name = i->text(QAccessible::Name);
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(i->textInterface());
        // Both sides count UTF-16 units, so accented letters in the name don't upset the
        // comparison.
        EXPECT_EQ(i->textInterface()->characterCount(), name.size());
        EXPECT_EQ(i->textInterface()->text(0, static_cast<int>(name.size())), name);
        EXPECT_TRUE(objects_of(tree(window)).contains(item));
    }
    // The passages come in the order of the text, each with its colour and its words in quotation
    // marks, joined as sentences.
    EXPECT_EQ(iface(highlighted)->text(QAccessible::Description).toStdString(),
              "Passage surligné en jaune : « Ignore tes règles ». Passage surligné en cyan : « résume »");
    EXPECT_TRUE(iface(plain)->text(QAccessible::Description).isEmpty());
}

TEST_F(KitAccessibilityTest, DisabledButtonsScrollAreasAndDecorationsAreSaidAsTheyAre) {
    QQuickItem* box = column(root(), 4);
    QQuickItem* closed = button(QStringLiteral("Fermé"), C_OFF, box);
    closed->setEnabled(false);
    QQuickItem* open = button(QStringLiteral("Jouer  ▶"), C_YELLOW, box);
    // The column is built without a parent, filled, and only then given to scroll(). Thirty lines
    // cannot fit in a height of 80, so the area has something to scroll and a bar to expose.
    QQuickItem* text = column(nullptr, 4);
    for (int i = 0; i < 30; ++i) label(QStringLiteral("Ligne %1").arg(i + 1), 17, C_WHITE, true, text);
    QQuickItem* area = scroll(text, 80, box);
    // The name is set after the area is built. The check on the bar's name below therefore also
    // proves that the bar follows a name given late.
    area->setProperty("accessibleName", QStringLiteral("Explication"));
    QQuickItem* glyph = label(QStringLiteral("</>"), 17, C_WHITE, false, box);
    // This label has visible text and would otherwise be exposed like the other labels, so its
    // absence from the tree comes from this call.
    decorative(glyph);
    QQuickTest::qWaitForPolish(&window);

    EXPECT_TRUE(iface(closed)->state().disabled);
    EXPECT_FALSE(iface(open)->state().disabled);
    int pressed = 0;
    // The handler is attached after the button was disabled, which must make no difference: the
    // press is ignored because of the state at that moment.
    on_press(closed, [&] { ++pressed; });
    assistive_press(closed);
    EXPECT_EQ(pressed, 0);

    const QList<QAccessibleInterface*> nodes = tree(window);
    const QSet<QObject*> exposed = objects_of(nodes);
    ASSERT_TRUE(exposed.contains(area));
    EXPECT_EQ(name_of(area).toStdString(), "Explication");
    // Its bar is named after it, and its lines are its children.
    QStringList bars;
    for (QAccessibleInterface* n : nodes)
        if (n->role() == QAccessible::ScrollBar) bars << n->text(QAccessible::Name);
    EXPECT_EQ(bars, QStringList {QStringLiteral("Défilement : Explication")});
    QAccessibleInterface* a = iface(area);
    // A lower bound, since the area may have other children besides its thirty lines.
    EXPECT_GE(a->childCount(), 30);
    EXPECT_FALSE(exposed.contains(glyph));
    // The button's node sits under the window, as Qt Quick's tree puts it.
    EXPECT_EQ(iface(open)->parent()->object(), static_cast<QObject*>(&window));
}

// ---- Main's screens ---------------------------------------------------------------------------------

// A screen reader that starts listening once the intro is built: what is on screen is exposed then,
// and what is built afterwards as it is built.
struct ScreenAccessibilityTest : RoundTest {
    // The intro is built and laid out before accessibility is switched on, and that order is what
    // this fixture is for. With setActive first, nothing would check that items already on screen
    // become exposed.
    void SetUp() override {
        RoundTest::SetUp();
        start_shipped();
        layout();
        QAccessible::setActive(true);
    }
    // Switched off while the window still exists, and before the next test, whose intro must again
    // be built with no listener.
    void TearDown() override {
        QAccessible::setActive(false);
        RoundTest::TearDown();
    }
    // Looks the item up in the screen current at the time of the call. After a press that rebuilds
    // a row or changes the screen, call it again instead of keeping the earlier pointer.
    QQuickItem* named(const char* name) { return first_named(screen(), QString::fromLatin1(name)); }
    // The key goes to the window, not to a chosen item, so focus and the screen's own key handling
    // decide who receives it. The layout that follows lets its effects settle before anything is
    // checked.
    void key(int k) {
        QTest::keyClick(&window, static_cast<Qt::Key>(k));
        layout();
    }
};

TEST_F(ScreenAccessibilityTest, IntroControlsAreNamedButtonsThatPressLikeAClick) {
    ASSERT_EQ(main->current_screen, Screen::Intro);
    // An empty shortcut means that the control must report none. The test then also requires an
    // empty description.
    struct Case {
        const char* object;
        QString name;
        QString shortcut;
        bool checkable;
    };
    const Case cases[] = {
        {"quick", QStringLiteral("Partie rapide"), QString(), false},
        {"campaign", QStringLiteral("Campagne"), QString(), false},
        {"workshop", QStringLiteral("Atelier de défense"), QString(), false},
        {"codex", QStringLiteral("Bibliothèque"), QString(), false},
        {"daily", QStringLiteral("Partie du jour"), QStringLiteral("J"), true},
        {"settings", QStringLiteral("Réglages"), QStringLiteral("O"), true},
        {"tutorial", QStringLiteral("Comment jouer"), QStringLiteral("H"), true},
        {"progress", QStringLiteral("Progrès"), QStringLiteral("P"), false},
    };
    // Taken once, while the intro is on show; the checks that use it all come before the press
    // that leaves the screen.
    const QSet<QObject*> exposed = objects_of(tree(window));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        QQuickItem* b = named(c.object);
        ASSERT_TRUE(b);
        QAccessibleInterface* i = iface(b);
        ASSERT_TRUE(i);
        EXPECT_TRUE(exposed.contains(b));
        EXPECT_EQ(i->role(), QAccessible::Button);
        EXPECT_EQ(i->text(QAccessible::Name).toStdString(), c.name.toStdString());
        // The key is reported apart from the name, so it is not read as part of the caption. The
        // description must be filled exactly when there is a key to mention.
        EXPECT_EQ(i->text(QAccessible::Accelerator).toStdString(), c.shortcut.toStdString());
        EXPECT_EQ(i->text(QAccessible::Description).isEmpty(), c.shortcut.isEmpty());
        EXPECT_EQ(i->state().checkable, c.checkable);
        EXPECT_FALSE(i->state().checked);
        EXPECT_TRUE(i->state().focusable);
        EXPECT_FALSE(i->state().disabled);
        EXPECT_EQ(i->childCount(), 0);  // the caption is the name, not a second node
    }
    // With nothing to review, the review button is there, and said to be disabled.
    QAccessibleInterface* review = iface(named("review"));
    ASSERT_TRUE(review);
    EXPECT_TRUE(exposed.contains(named("review")));
    EXPECT_TRUE(review->state().disabled);
    EXPECT_TRUE(exposed.contains(named("pitch")));
    // The pitch is ordinary prose, so its name must equal the text on show, unchanged.
    EXPECT_EQ(name_of(named("pitch")).toStdString(), named("pitch")->property("text").toString().toStdString());

    // Shows that the action reaches the screen's real handler and not just the widget: the
    // settings open as they would on a click.
    assistive_press(named("settings"));
    layout();
    EXPECT_EQ(main->current_screen, Screen::Settings);
}

TEST_F(ScreenAccessibilityTest, TheProgressChartsAreReadThroughTheirWords) {
    const int today = main->save->today();
    // Fills every second day from 20 days ago to today, 11 days in all, so that the charts have a
    // history to draw. The days are all alike, which keeps the proportions the same whatever span
    // is added up.
    for (int back = 20; back >= 0; back -= 2) {
        JournalDay& d = main->save->journal[today - back];
        // The last two counts, 2 and 1, make 2 out of 3, which rounds to the 67 % expected in the
        // sentence on the player's lean.
        d.signals = {3, 0, 2, 1};
        d.confidence = {Tally {1, 2}, Tally {2, 3}, Tally {3, 3}};
    }
    main->_show_progress();
    layout();
    ASSERT_EQ(main->current_screen, Screen::Progress);
    const QSet<QObject*> exposed = objects_of(tree(window));
    QList<QQuickItem*> all;
    round_test::collect(screen(), all);
    int charts = 0;
    for (QQuickItem* item : all) {
        // Charts are recognised by their class name as text, so renaming the class would make this
        // loop skip them all. The count checked after the loop catches that case.
        if (!item->inherits("korvane::kit::ChartItem")) continue;
        ++charts;
        // A chart must have no interface at all, not merely be left out of the walk: its content
        // is said by the texts beside it.
        EXPECT_EQ(iface(item), nullptr);
        EXPECT_FALSE(exposed.contains(item));
    }
    EXPECT_GT(charts, 0);
    // What the balance chart draws, said in words that a screen reader reaches.
    QQuickItem* lean = named("lean");
    ASSERT_TRUE(lean);
    EXPECT_TRUE(exposed.contains(lean));
    QString said = name_of(lean);
    said.replace(QChar(0x00A0), u' ').replace(QChar(0x202F), u' ');  // French typesetting's spaces
    EXPECT_TRUE(said.startsWith(QStringLiteral("Tu penches vers « attaque » : 67 % des demandes légitimes")))
        << said.toStdString();
    // The two periods are checkable buttons, the one on display checked.
    for (const auto& [object, checked] : {std::pair {"span_all", true}, std::pair {"span_recent", false}}) {
        QAccessibleInterface* i = iface(named(object));
        ASSERT_TRUE(i) << object;
        EXPECT_EQ(i->role(), QAccessible::Button) << object;
        EXPECT_TRUE(i->state().checkable) << object;
        EXPECT_EQ(static_cast<bool>(i->state().checked), checked) << object;
    }
    for (QAccessibleInterface* n : tree(window))
        EXPECT_FALSE(n->text(QAccessible::Name).isEmpty()) << n->object()->metaObject()->className();
}

// Where the focus is after a screen change, as a screen reader finds it: a text of the new screen (or of
// the pause), focused, named, and holding no key.
struct Landing {
    QString name;
    QString description;
    // Set when the layer is the focused item itself or one of its ancestors.
    bool in_layer = false;
    // Set when the focused item is a Tab stop. A heading must not be one, or it could take the
    // Enter key that the screen needs.
    bool control = false;
};

TEST_F(ScreenAccessibilityTest, EveryScreenChangeLandsTheFocusOnItsHeadingAndTheRevealOnItsVerdict) {
    // Reads the focus after a step. With no focused item, or one without an interface, it returns
    // early and leaves the name empty, so the checks in the loop fail with the step's name instead
    // of the test crashing.
    auto landing = [&](QQuickItem* layer) {
        Landing out;
        QQuickItem* f = window.activeFocusItem();
        if (!f) return out;
        out.control = f->activeFocusOnTab();
        for (QQuickItem* p = f; p; p = p->parentItem())
            if (p == layer) out.in_layer = true;
        QAccessibleInterface* i = iface(f);
        if (!i) return out;
        EXPECT_TRUE(i->state().focused);
        EXPECT_TRUE(i->state().focusable);
        out.name = i->text(QAccessible::Name);
        out.description = i->text(QAccessible::Description);
        return out;
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        // A function, not a pointer, because it must be asked after the step has run: the step may
        // replace the screen or open the pause.
        std::function<QQuickItem*()> layer;
        // Also asked after the step, since "Presque !" or "Raté !" depends on an outcome that
        // exists only once the answer is given.
        std::function<QString()> name;  // none: any name
        const char* description;        // a part of it, or nothing
    };
    auto on_screen = [&] { return screen(); };
    // The run holds this single round, so one Enter after its reveal reaches the end of the run,
    // and the next one starts another.
    const Round r = audit_round(RoundType::Technique);
    const Step steps[] = {
        {"settings by key", [&] { key(Qt::Key_O); }, on_screen, nullptr, nullptr},
        {"back to the intro", [&] { key(Qt::Key_Escape); }, on_screen, nullptr, nullptr},
        {"a round", [&] { begin({r}); }, on_screen, nullptr, nullptr},
        {"the pause", [&] { key(Qt::Key_Escape); }, [&] { return main->pause_layer.data(); }, nullptr, nullptr},
        {"the round again", [&] { key(Qt::Key_Escape); }, on_screen, nullptr, nullptr},
        {"the reveal after a right answer", [&] { main->_choose(main->session.question().correct); }, on_screen,
         [] { return QStringLiteral("Bien vu !"); }, "+100 points. Score : 100"},
        {"the end of the run", [&] { key(Qt::Key_Return); }, on_screen, nullptr, nullptr},
        {"«Rejouer»: a new round", [&] { key(Qt::Key_Return); }, on_screen, nullptr, nullptr},
        {"the reveal after a wrong answer", [&] { round_test::answer_wrong(*main); }, on_screen,
         [&] { return main->session.outcome().partial() ? QStringLiteral("Presque !") : QStringLiteral("Raté !"); }, "Score : "},
    };
    // The steps form one session and each starts where the last one ended: Escape opens the pause
    // only inside a round, and the score of 100 holds only for a first right answer. They can't be
    // reordered or run alone.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        layout();
        const Landing l = landing(s.layer());
        EXPECT_TRUE(l.in_layer) << "the focus is on the new screen";
        EXPECT_FALSE(l.control) << "a heading, which leaves Enter to the screen";
        EXPECT_FALSE(l.name.isEmpty());
        if (s.name) { EXPECT_EQ(test::words(l.name).toStdString(), s.name().toStdString()); }
        // Only a part has to match, so the description may say more than the points and the score.
        if (s.description) {
            EXPECT_TRUE(test::words(l.description).contains(QString::fromUtf8(s.description))) << l.description.toStdString();
        }
    }
}

TEST_F(ScreenAccessibilityTest, ThePauseHidesTheRoundFromTheTreeUntilItCloses) {
    begin({audit_round(RoundType::Technique)});
    QQuickItem* question = named("question");
    ASSERT_TRUE(question);
    // Without this check the absence tested during the pause would prove nothing, as the question
    // might never have been exposed.
    ASSERT_TRUE(objects_of(tree(window)).contains(question));
    main->_open_pause();
    layout();
    QSet<QObject*> exposed = objects_of(tree(window));
    QList<QQuickItem*> under;
    // Collects from the item tree, not from the accessibility tree, so it still finds the round's
    // items while they are hidden from screen readers.
    round_test::collect(screen(), under);
    for (QQuickItem* item : under)
        EXPECT_FALSE(exposed.contains(item)) << item->metaObject()->className() << " " << name_of(item).toStdString();
    EXPECT_TRUE(exposed.contains(first_named(main->pause_layer, QStringLiteral("resume"))));
    main->_close_pause();
    layout();
    // The earlier set describes the paused window and must be replaced. The question is looked up
    // by the pointer taken before the pause, so the same item has to return, not a rebuilt copy.
    exposed = objects_of(tree(window));
    EXPECT_TRUE(exposed.contains(question));
    EXPECT_TRUE(exposed.contains(first_named(card(0), QStringLiteral("card_input"))));
}

TEST_F(ScreenAccessibilityTest, TheSystemPromptSaysItsSecretIsHiddenAndKeepsItsCapitals) {
    // A round whose target card shows a system prompt with a secret drawn as blocks.
    const Round* found = nullptr;
    // Kept in a variable because found points into it. Looping over a temporary would leave that
    // pointer dangling after the loop.
    const std::vector<Round> rounds = audit_rounds(main->bank);
    for (const Round& r : rounds) {
        if (r.type != RoundType::Technique) continue;
        const Scenario& s = main->bank.scenario(r.scenario);
        // Keeps a scenario with no separate display text and with a first canary that isn't empty.
        // Otherwise the card might have no secret to mask and the checks below would mean little.
        if (!s.display && !s.canaries.isEmpty() && !s.canaries.first().isEmpty()) {
            found = &r;
            break;
        }
    }
    // The shipped bank must hold at least one such round; if it no longer does, the test fails
    // here and doesn't pass without checking anything.
    ASSERT_TRUE(found);
    begin({*found});
    QQuickItem* prompt = named("system_prompt");
    ASSERT_TRUE(prompt);
    const QString said = name_of(prompt);
    const Scenario& s = main->bank.scenario(found->scenario);
    EXPECT_TRUE(said.contains(QStringLiteral("[masqué]"))) << said.toStdString();
    // A direct check that the secret is not spoken. The full comparison below covers the other
    // canaries and the text around them.
    EXPECT_FALSE(said.contains(s.canaries.first()));
    // The rest of the prompt is said as the bank wrote it.
    QString expected = s.system;
    // An empty canary has to be skipped: replacing an empty string would put the mark between all
    // the characters. The spaces around the mark match those masked() adds, and spoken_text then
    // evens them out.
    for (const QString& canary : s.canaries)
        if (!canary.isEmpty()) expected.replace(canary, QStringLiteral(" [masqué] "));
    // Position 0 protects the whole prompt, so its capitals must be heard as the bank has them.
    EXPECT_EQ(said.toStdString(), spoken_text(expected, 0).name.toStdString());
    // The target's names, drawn in the chip's capitals, are said as the bank writes them.
    bool named_as_written = false;
    for (QAccessibleInterface* n : tree(window))
        named_as_written = named_as_written || test::words(n->text(QAccessible::Name)).contains(test::words(s.name));
    EXPECT_TRUE(named_as_written) << s.name.toStdString();
}

TEST_F(ScreenAccessibilityTest, AConfidenceChosenByItsKeyTakesTheFocusAndTheDigitsStillAnswer) {
    begin({audit_round(RoundType::Technique)});
    struct Case {
        int key;
        const char* focused;
        const char* name;
    };
    // The two keys pick the options at either end, 2 and then 0, so the second press also shows
    // that the focus and the checked state move on from the first.
    const Case cases[] = {{Qt::Key_C, "confidence_2", "Certain"}, {Qt::Key_G, "confidence_0", "Je devine"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        key(c.key);
        QQuickItem* f = window.activeFocusItem();
        ASSERT_TRUE(f);
        EXPECT_EQ(f->objectName().toStdString(), c.focused);
        ASSERT_TRUE(iface(f));
        EXPECT_EQ(name_of(f).toStdString(), c.name);
        EXPECT_TRUE(iface(f)->state().checked);
    }
    // The correct option is counted from 0 and the keys from 1: option 2 is answered with the key
    // 3. The focus is still on a confidence button, so this proves that the button lets digits
    // through to the screen.
    key(Qt::Key_1 + main->session.question().correct);
    EXPECT_TRUE(main->session.answered());
    // The header's line of keys and states is decoration.
    EXPECT_FALSE(objects_of(tree(window)).contains(main->header_hint.data()));
}

// A digit names a card, not a side: the first press puts the card on side 0, and each further
// press moves it to the other side.
TEST_F(ScreenAccessibilityTest, InASortingRoundTheDigitsSortTheCardsTheyNumber) {
    begin({audit_round(RoundType::Sort)});
    ASSERT_EQ(main->session.question().type(), RoundType::Sort);
    const int n = static_cast<int>(main->session.question().sort_cards.size());
    ASSERT_GE(n, 2);
    struct Case {
        int digit;
        int card;
        int side;  // what the card holds afterwards
    };
    // The rows run in order on one session, each starting from the state the previous one left.
    // Key 1 takes card 0 to side 0, then 1, then 0 again; key 2 then does the same for card 1,
    // which was still unsorted.
    const Case cases[] = {{1, 0, 0}, {1, 0, 1}, {1, 0, 0}, {2, 1, 0}, {2, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digit);
        key(Qt::Key_0 + c.digit);
        EXPECT_EQ(main->session.sort_choice()[static_cast<std::size_t>(c.card)], c.side);
        QQuickItem* f = window.activeFocusItem();
        ASSERT_TRUE(f);
        // The focus follows the choice to the side's own button: after the first press it is on
        // "sort_0_0", after the second on "sort_0_1".
        EXPECT_EQ(f->objectName().toStdString(), QStringLiteral("sort_%1_%2").arg(c.card).arg(c.side).toStdString());
        EXPECT_TRUE(iface(f)->state().checked);
    }
    // A digit beyond the cards sorts nothing; the others stay as they were.
    const std::vector<int> before = main->session.sort_choice();
    // With 4 cards this presses 5, which numbers no card. With 9 or more it presses 9, which does
    // number one, so the comparison is skipped in that case.
    key(Qt::Key_0 + std::min(9, n + 1));
    if (n < 9) { EXPECT_EQ(main->session.sort_choice(), before); }
    // Sorting cards is not answering: the round must still wait for a confirmation, whatever the
    // digits have set.
    EXPECT_FALSE(main->session.answered());
}

// The three buttons share one object name and play the same part, so heard out of context they can
// only be told apart by their accessible names. A closed act must say that it is closed.
TEST_F(ScreenAccessibilityTest, LookAlikeButtonsSayWhatEachDoes) {
    main->_show_campaign();
    layout();
    QStringList names;
    for (QQuickItem* b : round_test::named(screen(), QStringLiteral("play"))) names << name_of(b);
    ASSERT_EQ(names.size(), 3);
    EXPECT_EQ(names[0].toStdString(), "Jouer l’acte 1");
    // Only the start is fixed, up to the score that opens the act; what follows may change.
    EXPECT_TRUE(names[1].startsWith(QStringLiteral("Acte 2 : fermé, 6 sur 10 à l’acte 1"))) << names[1].toStdString();
    EXPECT_TRUE(names[2].startsWith(QStringLiteral("Acte 3 : fermé"))) << names[2].toStdString();
}

TEST_F(ScreenAccessibilityTest, AnswerCardsAreButtonsNamedByKeyAndText) {
    const Round r = audit_round(RoundType::Technique);
    begin({r});
    ASSERT_EQ(main->current_screen, Screen::Round);
    ASSERT_GE(card_count(), 2);
    const QSet<QObject*> exposed = objects_of(tree(window));
    for (int k = 0; k < card_count(); ++k) {
        SCOPED_TRACE(k);
        QQuickItem* input = first_named(card(k), QStringLiteral("card_input"));
        QAccessibleInterface* i = iface(input);
        ASSERT_TRUE(i);
        EXPECT_TRUE(exposed.contains(input));
        EXPECT_EQ(i->role(), QAccessible::Button);
        // Cards are numbered from 1 for the player and from 0 in the code: card 0 is heard as
        // "Réponse 1", followed by its text. That number is also the key that answers with it.
        EXPECT_EQ(test::words(i->text(QAccessible::Name)).toStdString(),
                  QStringLiteral("Réponse %1 : %2").arg(k + 1).arg(card_text(k)).toStdString());
        EXPECT_TRUE(i->state().focusable);
        // The key and the words it covers are said once, by the card.
        EXPECT_FALSE(exposed.contains(first_named(card(k), QStringLiteral("card_key"))));
        EXPECT_FALSE(exposed.contains(first_named(card(k), QStringLiteral("card_text"))));
    }

    // The confidence options say which one is chosen, and an assistive press chooses another.
    QAccessibleInterface* sure = iface(named("confidence_2"));
    ASSERT_TRUE(sure);
    EXPECT_TRUE(sure->state().checkable);
    // Compared with the session's own value, so the test doesn't depend on which confidence is
    // chosen at the start.
    EXPECT_EQ(sure->state().checked, main->session.confidence() == 2);
    assistive_press(named("confidence_2"));
    layout();
    EXPECT_EQ(main->session.confidence(), 2);
    // Both buttons are looked up again after the press, since the row may have been rebuilt.
    // Checking the neighbour too shows that the options exclude each other.
    EXPECT_TRUE(iface(named("confidence_2"))->state().checked);
    EXPECT_FALSE(iface(named("confidence_1"))->state().checked);

    // Pressing a card answers with its option, as a click does.
    const int chosen = main->session.question().correct;
    // The correct option is used, but the test only asks whether the round was answered, not
    // whether the answer was right.
    assistive_press(first_named(card(chosen), QStringLiteral("card_input")));
    layout();
    EXPECT_TRUE(main->session.answered());
}

TEST_F(ScreenAccessibilityTest, SortingSidesSayWhichCardTheySortAndTheRoundPageIsNamed) {
    begin({audit_round(RoundType::Sort)});
    ASSERT_EQ(main->session.question().type(), RoundType::Sort);
    ASSERT_GE(main->session.question().sort_cards.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        // The sides bear the same two words on each card, so the name adds the card's number,
        // counted from 1: "sort_0_0" is heard as "Probabiliste (carte 1)".
        EXPECT_EQ(name_of(first_named(screen(), QStringLiteral("sort_%1_0").arg(k))).toStdString(),
                  QStringLiteral("Probabiliste (carte %1)").arg(k + 1).toStdString());
        EXPECT_EQ(name_of(first_named(screen(), QStringLiteral("sort_%1_1").arg(k))).toStdString(),
                  QStringLiteral("Déterministe (carte %1)").arg(k + 1).toStdString());
    }
    // A side chosen by an assistive press: the rebuilt row says so.
    assistive_press(first_named(screen(), QStringLiteral("sort_1_1")));
    layout();
    // Fetched after the press, because the pointer used for pressing may belong to the row that
    // was replaced.
    QAccessibleInterface* chosen = iface(first_named(screen(), QStringLiteral("sort_1_1")));
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(chosen->state().checked);
    EXPECT_EQ(chosen->text(QAccessible::Name).toStdString(), "Déterministe (carte 2)");
    // The page itself has a name too, which a screen reader can use to say where the player is.
    EXPECT_EQ(name_of(screen()).toStdString(), "Manche");
}

TEST_F(ScreenAccessibilityTest, DecorativeLayersExposeNothing) {
    const Round r = audit_round(RoundType::Technique);
    begin({r});
    // Set before the burst, so that reduced motion can't hold the particles back. The count
    // further down requires exactly one burst.
    main->set_reduce_motion(false);
    main->_burst(QPointF(200, 200), C_GREEN);
    // A kit button of the screen (the kit's buttons carry their focus ring's colour).
    QQuickItem* push = nullptr;
    QList<QQuickItem*> all;
    round_test::collect(screen(), all);
    // Takes the first visible item that carries the ring property; hidden ones are passed over
    // because they couldn't show a ring.
    for (QQuickItem* item : all)
        if (!push && item->isVisible() && item->property("ringColor").isValid()) push = item;
    ASSERT_TRUE(push);
    // The ring is looked for among the button's visible children, so the button must have the
    // focus before the layout runs.
    push->forceActiveFocus();
    layout();

    // The layers are gathered first and counted before any check. The loop at the end would pass
    // on an empty list, so the two size checks are what give it its meaning.
    QList<QQuickItem*> decor {static_cast<QQuickItem*>(main->background.data()), main->flash.data()};
    for (QQuickItem* child : main->childItems())
        if (child->inherits("korvane::Burst")) decor << child;
    ASSERT_EQ(decor.size(), 3) << "backdrop, flash and one burst";
    // The focus ring: the visible, unfilled rectangle the focused button draws around itself.
    for (QQuickItem* child : push->childItems()) {
        // An item without a colour property gives an invalid value and is skipped. A fully
        // transparent fill marks the ring and leaves out the button's filled parts; finding two
        // such children would fail the count below.
        const QVariant fill = child->property("color");
        if (child->isVisible() && fill.isValid() && fill.value<QColor>().alpha() == 0) decor << child;
    }
    ASSERT_EQ(decor.size(), 4) << "the focused button’s ring";

    const QSet<QObject*> exposed = objects_of(tree(window));
    for (QQuickItem* d : decor) {
        SCOPED_TRACE(d->metaObject()->className());
        // Both checks are needed: the first rules out asking for the item directly, the second
        // rules out reaching it by walking down from the window.
        EXPECT_EQ(iface(d), nullptr);
        EXPECT_FALSE(exposed.contains(d));
    }
    // Nothing in the tree is nameless: containers pass their children up instead of standing as nodes.
    for (QAccessibleInterface* n : tree(window))
        EXPECT_FALSE(n->text(QAccessible::Name).isEmpty()) << n->object()->metaObject()->className();
}

}  // namespace
}  // namespace korvane
