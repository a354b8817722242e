// A due item comes back as a sibling (same family, kind and answer) whenever the bank has one, so that
// the review asks about the technique rather than a text already seen.
#include "bank/review.h"
#include "bank/review_siblings.h"
#include "shipped_bank.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

class ReviewSiblings : public test::ShippedBankTest {
protected:
    bool siblings(const QString& a, const QString& b) const {
        const Item& x = bank_->item(a);
        const Item& y = bank_->item(b);
        return a != b && x.kind == y.kind && x.answer == y.answer && bank_->family_key(a) == bank_->family_key(b);
    }
    QStringList siblings_of(const QString& id) const {
        QStringList out;
        for (const Item& it : bank_->items.values())
            if (siblings(id, it.key)) out << it.key;
        return out;
    }
};

TEST_F(ReviewSiblings, EveryItemWithASiblingComesBackAsOne) {
    int with = 0;
    int without = 0;
    for (const Item& it : bank_->items.values()) {
        Random rng;
        rng.seed(3);
        const std::vector<Round> rounds = build_review(*bank_, rng, {it.key}, {}, 10);
        ASSERT_EQ(rounds.size(), 1u) << it.key.toStdString();
        const Round& r = rounds.front();
        if (siblings_of(it.key).isEmpty()) {
            EXPECT_FALSE(r.stands_for) << it.key.toStdString();
            EXPECT_EQ(r.ids.front(), it.key);
            ++without;
        } else {
            ASSERT_TRUE(r.stands_for) << it.key.toStdString();
            EXPECT_EQ(*r.stands_for, it.key);
            EXPECT_TRUE(siblings(it.key, r.ids.front())) << it.key.toStdString() << " -> " << r.ids.front().toStdString();
            ++with;
        }
    }
    // Both cases are met on the shipped bank, or this test proves nothing.
    EXPECT_GT(with, 0);
    EXPECT_GT(without, 0);
}

TEST_F(ReviewSiblings, TheLeastAnsweredSiblingAndNeverOneThatIsDue) {
    QString id;
    for (const Item& it : bank_->items.values())
        if (siblings_of(it.key).size() >= 2) {
            id = it.key;
            break;
        }
    ASSERT_FALSE(id.isEmpty()) << "no item with two siblings";
    const QStringList sibs = siblings_of(id);
    OrderedMap<HistoryEntry> history;
    history.insert(sibs[0], {1, 99999, 3, 2});  // answered three times
    history.insert(sibs[1], {1, 99999, 1, 1});  // once
    struct Case {
        const char* what;
        QStringList due;
        const OrderedMap<HistoryEntry>* history;
        QString shown;
    };
    const Case cases[] = {
        {"no history: the first in file order", {id}, nullptr, sibs[0]},
        {"the least answered", {id}, &history, sibs.size() > 2 ? sibs[2] : sibs[1]},
        {"a sibling that is due comes for itself", {id, sibs[0]}, nullptr, sibs[1]},
    };
    for (const Case& c : cases) {
        Random rng;
        const std::vector<Round> rounds = build_review(*bank_, rng, c.due, {}, 10, c.history);
        ASSERT_FALSE(rounds.empty()) << c.what;
        EXPECT_EQ(rounds.front().ids.front(), c.shown) << c.what;
        if (c.due.size() > 1) {
            ASSERT_EQ(rounds.size(), 2u) << c.what;
            EXPECT_EQ(rounds[1].stands_for.value_or(rounds[1].ids.front()), c.due[1]) << c.what;
        }
    }
}

}  // namespace
}  // namespace korvane
