// The desktop's font for one test: its family as the application font,
// which the forms' font helper takes, and none of the narrow stand-ins
// installed, so that the helper takes it there as well. What a user whose
// only sans-serif is that family sees. An empty family leaves this
// machine's own fonts.
#pragma once

#include <QApplication>
#include <QFont>

#include "schrift.h"

namespace zorvan::test {

class Schriftwahl {
public:
    explicit Schriftwahl(const QString& familie) {
        if (familie.isEmpty()) return;
        QFont f = QApplication::font();
        f.setFamilies({familie});
        QApplication::setFont(f);
        SchmaleFamilien() = {};
    }
    ~Schriftwahl() {
        QApplication::setFont(app_);
        SchmaleFamilien() = schmal_;
    }
    Schriftwahl(const Schriftwahl&) = delete;
    Schriftwahl& operator=(const Schriftwahl&) = delete;

private:
    QFont app_ = QApplication::font();
    QStringList schmal_ = SchmaleFamilien();
};

// A face whose texts all fit the forms as they are laid out in pixels.
inline const QString PassendeSchrift = QStringLiteral("DejaVu Sans");

}  // namespace zorvan::test
