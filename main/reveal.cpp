// The reveal as Main shows it: the view of the round just answered, and what moving on does.
#include "main/main_window.h"
#include "main/screens/reveal_screen.h"

#include "kit/ui/kit.h"
#include "kit/ui/layout.h"

#include <QQuickItem>

#include <cmath>

namespace korvane {

namespace {

const QQuickItem* named_under(const QQuickItem* item, const QString& name) {
    if (item->objectName() == name) return item;
    for (const QQuickItem* child : item->childItems())
        if (const QQuickItem* found = named_under(child, name)) return found;
    return nullptr;
}

}  // namespace

void Main::_show_reveal(int chosen, bool correct) {
    const RunState& run = session.run();
    screens::RevealView view {bank,
                              session.question(),
                              session.outcome(),
                              chosen,
                              correct,
                              session.sort_choice(),
                              run.index >= static_cast<int>(run.rounds.size()) - 1,
                              kit::wide_window(this),
                              window(),
                              {}};
    QQuickItem* root = screens::reveal_screen(view, {[this] { _on_next(); }, [this](int left) { reveal_pending = left; }, this});
    run_reveals.push_back({session.question(), session.outcome(), chosen, correct, session.sort_choice()});

    // The verdict says the score it leads to, as the header shows it, then what the summary says first
    // (what the model did), so that the focus landing on the verdict gives what matters at once.
    if (QQuickItem* word = kit::landing(root)) {
        QString said = QStringLiteral("%1. Score : %2")
                           .arg(word->property("kitDescription").toString())
                           .arg(static_cast<long long>(std::llround(run.score * 100)));
        if (const QQuickItem* did = named_under(root, QStringLiteral("summary_did")))
            said += QStringLiteral(". ") + kit::masked(did->property("text").toString());
        kit::set_description(word, said);
    }

    // On display; Enter moves on.
    current_screen = Screen::Reveal;
    _set_screen(root, [this] { _on_next(); });
}

}  // namespace korvane
