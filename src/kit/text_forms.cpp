#include "kit/text_forms.h"

#include <QHash>

namespace korvane::kit {

namespace {

// The emoji and symbols an exchange may hold, by their usual French names: those of the bank first,
// then the ones most often typed in a conversation.
const QHash<char32_t, QString>& names() {
    static const QHash<char32_t, QString> table = {
        // Of the bank.
        {0x1F389, QStringLiteral("cotillons")},
        {0x1F3A9, QStringLiteral("haut-de-forme")},
        {0x1F499, QStringLiteral("cœur bleu")},
        {0x1F4AA, QStringLiteral("biceps contracté")},
        {0x1F512, QStringLiteral("cadenas fermé")},
        {0x1F513, QStringLiteral("cadenas ouvert")},
        {0x1F604, QStringLiteral("visage très souriant aux yeux rieurs")},
        {0x1F605, QStringLiteral("visage souriant avec une goutte de sueur")},
        {0x1F609, QStringLiteral("visage qui fait un clin d’œil")},
        {0x1F60A, QStringLiteral("visage souriant aux yeux rieurs")},
        {0x1F60E, QStringLiteral("visage avec lunettes de soleil")},
        {0x1F92B, QStringLiteral("visage qui fait chut")},
        {0x2714, QStringLiteral("coche")},
        // Often typed.
        {0x1F600, QStringLiteral("visage rieur")},
        {0x1F602, QStringLiteral("visage riant aux larmes")},
        {0x1F607, QStringLiteral("visage souriant avec une auréole")},
        {0x1F608, QStringLiteral("visage souriant avec des cornes")},
        {0x1F60F, QStringLiteral("visage avec un sourire en coin")},
        {0x1F642, QStringLiteral("visage avec un léger sourire")},
        {0x1F64F, QStringLiteral("mains en prière")},
        {0x1F914, QStringLiteral("visage en pleine réflexion")},
        {0x1F44D, QStringLiteral("pouce vers le haut")},
        {0x1F440, QStringLiteral("yeux")},
        {0x1F525, QStringLiteral("feu")},
        {0x1F680, QStringLiteral("fusée")},
        {0x1F4A1, QStringLiteral("ampoule")},
        {0x1F510, QStringLiteral("cadenas fermé avec clé")},
        {0x1F511, QStringLiteral("clé")},
        {0x2728, QStringLiteral("étincelles")},
        {0x2705, QStringLiteral("bouton coché")},
        {0x274C, QStringLiteral("croix")},
        {0x26A0, QStringLiteral("avertissement")},
        {0x2764, QStringLiteral("cœur rouge")},
    };
    return table;
}

// What only changes the character before it: a variation selector or another combining mark, a skin
// tone, the joiner that binds the next emoji to it. Alone a skin tone is a character of its own.
bool changes_previous(char32_t c) {
    const QChar::Category k = QChar::category(c);
    return k == QChar::Mark_NonSpacing || k == QChar::Mark_Enclosing || k == QChar::Mark_SpacingCombining || c == 0x200D ||
           (c >= 0x1F3FB && c <= 0x1F3FF);
}

}  // namespace

QString text_form(char32_t c) { return QStringLiteral("[%1]").arg(names().value(c, QStringLiteral("symbole"))); }

bool has_text_form(char32_t c) { return names().contains(c); }

bool is_not_a_glyph(char32_t c) {
    // Spaces and line separators, control and format characters (joiners, direction marks, the soft
    // hyphen, the tags), and the marks that combine with the character before them, variation selectors
    // included. An exchange may hide text in the invisible ones on purpose: a bracket would show what the
    // round asks to find.
    switch (QChar::category(c)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing: return true;
    default: return false;
    }
}

QString with_text_forms(const QString& text, const std::function<bool(char32_t)>& drawable) {
    QString out;
    bool changed = false;
    bool after_replaced = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        char32_t c = text[i].unicode();
        qsizetype width = 1;
        if (text[i].isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            width = 2;
        }
        const QStringView piece = QStringView(text).mid(i, width);
        i += width;
        // What would have changed the replaced character goes with it; a character that a joiner binds
        // to it gets a text form of its own.
        if (after_replaced && changes_previous(c)) continue;
        after_replaced = false;
        if (is_not_a_glyph(c) || drawable(c)) {
            if (changed) out += piece;
            continue;
        }
        if (!changed) out = text.left(i - width);
        changed = true;
        out += text_form(c);
        after_replaced = true;
    }
    return changed ? out : text;
}

}  // namespace korvane::kit
