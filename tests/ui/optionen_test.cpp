// The options dialog, driven while its modal loop runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "optionen.h"

using namespace zorvan;

namespace {

void Taste(QWidget* ziel, int taste) {
    QKeyEvent druecken(QEvent::KeyPress, taste, Qt::NoModifier);
    QKeyEvent loslassen(QEvent::KeyRelease, taste, Qt::NoModifier);
    QApplication::sendEvent(ziel, &druecken);
    QApplication::sendEvent(ziel, &loslassen);
}

class OptionsDialog : public testing::Test {
protected:
    OptionsDialog() {
        // As the main window leaves it at start.
        engine.Stufe = 4;
        dialog.SEStufe->setValue(4);
    }

    // Opens the dialog as the options command does and lets bedienung act
    // on it once it is shown.
    bool Bedienen(std::function<void()> bedienung) {
        QTimer::singleShot(0, &dialog, [this, bedienung] {
            EXPECT_TRUE(dialog.isVisible());
            bedienung();
        });
        // Fails the test instead of hanging it when the dialog stays open.
        QTimer::singleShot(10000, &dialog, [this] {
            if (!dialog.isVisible()) return;
            ADD_FAILURE() << "the dialog did not close";
            dialog.done(QDialog::Rejected);
        });
        return dialog.NewGameNeed();
    }

    Engine engine;
    int groessen = 0;  // calls of the main window's FormResize
    TFOptionen dialog{engine, [this] { ++groessen; }};
};

}  // namespace

TEST_F(OptionsDialog, LevelOnlyNeedsNoNewGame) {
    EXPECT_FALSE(Bedienen([this] {
        dialog.SEStufe->setValue(9);
        dialog.BitBtn1->click();
    }));
    EXPECT_EQ(engine.Stufe, 9);
    EXPECT_FALSE(engine.ObenVerliert);
    EXPECT_EQ(engine.Spalten, 7);
    EXPECT_EQ(engine.Zeilen, 6);
    EXPECT_EQ(groessen, 1);
}

TEST_F(OptionsDialog, EnterIsOk) {
    EXPECT_FALSE(Bedienen([this] {
        dialog.SEStufe->setValue(6);
        Taste(&dialog, Qt::Key_Return);
    }));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(engine.Stufe, 6);
    EXPECT_EQ(groessen, 1);
}

// Back to the earlier state, by mouse and by keyboard: still a new game.
TEST_F(OptionsDialog, TopRowRuleClickedBackStillNeedsANewGame) {
    EXPECT_TRUE(Bedienen([this] {
        dialog.CBObenVerliert->click();
        Taste(dialog.CBObenVerliert, Qt::Key_Space);
        EXPECT_FALSE(dialog.CBObenVerliert->isChecked());
        dialog.BitBtn1->click();
    }));
    EXPECT_FALSE(engine.ObenVerliert);
    EXPECT_EQ(groessen, 1);

    EXPECT_TRUE(Bedienen([this] {
        Taste(dialog.CBObenVerliert, Qt::Key_Space);
        dialog.BitBtn1->click();
    }));
    EXPECT_TRUE(engine.ObenVerliert);
}

// The Cancel button, Esc and the close box all put back what the dialog
// showed when it opened, and change no game setting.
TEST_F(OptionsDialog, CancelButtonEscAndCloseBoxRestoreTheDialog) {
    const std::vector<std::pair<std::string, std::function<void(TFOptionen&)>>> wege = {
        {"button", [](TFOptionen& d) { d.BitBtn2->click(); }},
        {"Esc", [](TFOptionen& d) { Taste(&d, Qt::Key_Escape); }},
        {"close box", [](TFOptionen& d) { d.close(); }},
    };
    // Opened and accepted once, so there is a state to return to.
    Bedienen([this] {
        dialog.SEStufe->setValue(7);
        dialog.CBTon->click();
        dialog.BitBtn1->click();
    });
    groessen = 0;

    for (const auto& [name, weg] : wege) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Bedienen([this, weg] {
            dialog.SEStufe->setValue(11);
            dialog.CBObenVerliert->click();
            dialog.CBTon->click();
            dialog.SSpalten->setValue(9);
            weg(dialog);
        }));
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(dialog.SEStufe->value(), 7);
        EXPECT_FALSE(dialog.CBObenVerliert->isChecked());
        EXPECT_TRUE(dialog.CBTon->isChecked());
        EXPECT_EQ(dialog.SSpalten->value(), 7);
        EXPECT_FALSE(dialog.Rueckgabe->isChecked());
        EXPECT_EQ(engine.Stufe, 7);
        EXPECT_FALSE(engine.ObenVerliert);
        EXPECT_EQ(groessen, 0);
    }
}

TEST_F(OptionsDialog, SoundBoxKeptByOkAndRestoredByCancel) {
    EXPECT_FALSE(Bedienen([this] {
        dialog.CBTon->click();
        dialog.BitBtn1->click();
    }));
    EXPECT_TRUE(dialog.CBTon->isChecked());

    EXPECT_FALSE(Bedienen([this] {
        dialog.CBTon->click();
        EXPECT_FALSE(dialog.CBTon->isChecked());
        dialog.BitBtn2->click();
    }));
    EXPECT_TRUE(dialog.CBTon->isChecked());
}

// The design values the program starts from.
TEST_F(OptionsDialog, StartsWithItsDesignValues) {
    TFOptionen neu(engine, {});
    EXPECT_EQ(neu.objectName(), "FOptionen");
    EXPECT_EQ(neu.windowTitle(), "Optionen");
    EXPECT_EQ(neu.size(), QSize(357, 116));
    EXPECT_EQ(neu.BitBtn2->text(), sizeof(Ganzzahl) == 2 ? "Abbruch" : "Abbrechen");
    EXPECT_TRUE(neu.BitBtn1->isDefault());
    EXPECT_EQ(neu.BitBtn1->Kind(), TBitBtn::Art::OK);
    EXPECT_EQ(neu.BitBtn2->Kind(), TBitBtn::Art::Abbrechen);
    EXPECT_EQ(neu.SSpalten->value(), 7);
    EXPECT_EQ(neu.SZeilen->value(), 6);
    EXPECT_FALSE(neu.SSpalten->isEnabled());
    EXPECT_FALSE(neu.SZeilen->isEnabled());
    EXPECT_EQ(neu.SEStufe->value(), 2);
    EXPECT_EQ(neu.Rueckgabe->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(neu.Rueckgabe->isHidden());

    // Every control in the dialog's small font, also once shown: wider
    // text is cut off.
    neu.show();
    for (const QWidget* w : neu.findChildren<QWidget*>())
        EXPECT_EQ(w->font().pixelSize(), 11) << w->metaObject()->className() << ' ' << w->objectName().toStdString();
    neu.hide();
}

// A typed level is clamped to 1..12 like one set from the program, whether
// Enter confirms it or the box loses the focus.
TEST_F(OptionsDialog, TypedLevelIsClampedToItsBounds) {
    struct Fall {
        const char* getippt;
        int stufe;
    };
    const Fall faelle[] = {{"7", 7}, {"13", 12}, {"99", 12}, {"0", 1}, {"-3", 1}, {"12", 12}, {"99999999999", 12}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.getippt);
        auto tippen = [this, &f] {
            dialog.SEStufe->setValue(4);
            // Typed into the box: no button has the focus to be the default.
            dialog.SEStufe->setFocus();
            dialog.SEStufe->selectAll();
            QTest::keyClicks(dialog.SEStufe, f.getippt);
        };
        EXPECT_FALSE(Bedienen([&] {
            tippen();
            QTest::keyClick(dialog.SEStufe, Qt::Key_Return);
        }));
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << "Enter is still OK";
        EXPECT_EQ(engine.Stufe, f.stufe) << "Enter";

        Bedienen([&] {
            tippen();
            QFocusEvent weg(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(dialog.SEStufe, &weg);
            EXPECT_EQ(dialog.SEStufe->value(), f.stufe) << "focus lost";
            EXPECT_EQ(dialog.SEStufe->text(), QString::number(f.stufe));
            dialog.BitBtn1->click();
        });
        EXPECT_EQ(engine.Stufe, f.stufe) << "focus lost, then OK";

        // Typed and OK clicked at once, the box still holding the focus.
        Bedienen([&] {
            tippen();
            dialog.BitBtn1->click();
        });
        EXPECT_EQ(engine.Stufe, f.stufe) << "OK";
    }
}

TEST_F(OptionsDialog, TypingThatIsNoNumberKeepsTheLevel) {
    Bedienen([this] {
        dialog.SEStufe->selectAll();
        QTest::keyClicks(dialog.SEStufe, "x-");
        dialog.BitBtn1->click();
    });
    EXPECT_EQ(engine.Stufe, 4);
}

// The two check boxes toggle on a click anywhere in their 97 x 17 box, also
// right of the caption.
TEST_F(OptionsDialog, CheckBoxesToggleOnAClickAnywhereInTheirBox) {
    const QPoint punkte[] = {{2, 8}, {60, 8}, {95, 2}, {96, 16}};
    EXPECT_TRUE(Bedienen([this, &punkte] {
        for (QCheckBox* box : {dialog.CBObenVerliert, dialog.CBTon}) {
            ASSERT_EQ(box->size(), QSize(97, 17));
            for (const QPoint& p : punkte) {
                SCOPED_TRACE(box->text().toStdString() + " at " + std::to_string(p.x()) + "," + std::to_string(p.y()));
                const bool vorher = box->isChecked();
                QTest::mouseClick(box, Qt::LeftButton, {}, p);
                EXPECT_NE(box->isChecked(), vorher);
            }
        }
        dialog.BitBtn1->click();
    }));
    EXPECT_FALSE(dialog.CBTon->isChecked()) << "four clicks";
}
