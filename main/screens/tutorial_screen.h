// The three-page guide to playing, page by page, built from the page it shows and what its buttons do.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QQuickItem;

namespace korvane::screens {

struct TutorialPage {
    QString title;
    QString body;         // "{modèles}" stands for the sentence that names the bank's models
    bool levels = false;  // the page that shows the four levels
    QString after;        // shown below the levels
};
extern const std::vector<TutorialPage> TUTORIAL_PAGES;

struct TutorialView {
    int index = 0;             // the page shown, 0 for the first
    QStringList models;        // the bank's models, named on the first page
    QStringList model_notes;   // what the bank says of how each behaves, shown after their names
    bool run_follows = false;  // a run waits for the tutorial's end
    int pages = 0;             // the pages of this showing, from the first; 0 for all of them
};

struct TutorialActions {
    std::function<void()> next;
    std::function<void()> skip;
};

QQuickItem* tutorial_screen(const TutorialView& view, const TutorialActions& actions);

}  // namespace korvane::screens
