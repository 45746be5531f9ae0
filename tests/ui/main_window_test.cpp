/*
 * Drives the main window through simulated clicks, keystrokes and pastes, then checks what its
 * fields, buttons and needle show. Each test gets a freshly built, shown window from init, and
 * cleanup deletes it, so no field text carries over. Calculations are never called directly. They
 * start only as the window starts them, by a sixth character in Locatore 2 or a press of Calcola,
 * and a QSignalSpy on Calcola's clicked signal counts the runs. A NoticeCloser closes modal
 * notices by polling for them while the test waits inside the box's own event loop.
 */
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include "ui/azimuth_dial.h"
#include "ui/main_window.h"

using velmoro::AzimuthDial;
using velmoro::MainWindow;

/// Presses OK on every notice box that opens while it lives, as a user would, so that a modal box
/// does not stop the test.
class NoticeCloser : public QObject {
public:
    // The 5 ms timer keeps firing inside the nested event loop that QMessageBox::exec runs, so a
    // box the window opens is closed before control returns to the test.
    NoticeCloser() {
        connect(&timer_, &QTimer::timeout, this, &NoticeCloser::closeNotice);
        timer_.start(5);
    }
    int count() const { return count_; }
    QString lastText() const { return lastText_; }

private:
    // Only a QMessageBox counts; any other modal widget, or none, leaves the counter and the last
    // text unchanged.
    void closeNotice() {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++count_;
            lastText_ = box->text();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        }
    }

    QTimer timer_;
    int count_ = 0;
    QString lastText_;
};

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensWithTheInitialTexts();
    void controlsStandAtTheirPlaces_data();
    void controlsStandAtTheirPlaces();
    void resizingMovesNothing();
    void focusStartsOnThePhotographAndTabsInOrder();
    void captionsNameTheFieldsForScreenReaders();
    void typingALocatorPairCalculates_data();
    void typingALocatorPairCalculates();
    void editingTheMiddleMovesTheCaretToTheEnd();
    void typingIntoLocatore1NeverCalculates();
    void calcolaDoesNothingWhileLocatore2ShowsDots();
    void calcolaRecalculatesAfterEditingLocatore1();
    void typingIntoTheAzimuthDoesNotMoveTheNeedle();
    void tooLongLocatore1ShowsANoticeAndGoesOn();
    void enteringALocatorFieldSelectsItsText_data();
    void enteringALocatorFieldSelectsItsText();
    void aSecondClickPlacesTheCaret();
    void esciClosesTheWindow();
    void pastingAMegabyteIsCutAtTheLimit_data();
    void pastingAMegabyteIsCutAtTheLimit();

private:
    // Controls are found by object name, so these helpers return null if the window names a
    // control differently.
    QLineEdit* field(const char* name) const { return window_->findChild<QLineEdit*>(name); }
    QPushButton* button(const char* name) const { return window_->findChild<QPushButton*>(name); }
    AzimuthDial* dial() const { return window_->findChild<AzimuthDial*>("picCanvase"); }
    // Clearing first makes the typed text replace whatever the field held. Each keystroke then
    // emits its own textChanged, so a six-character text reaches six characters in Locatore 2, and
    // starts a run, only on its last key.
    void typeInto(const char* name, const QString& text) {
        field(name)->clear();
        QTest::keyClicks(field(name), text);
    }

    MainWindow* window_ = nullptr;
};

// Waiting until the window is exposed lets the geometry, visibility and focus checks see a really
// shown window.
void MainWindowTest::init() {
    window_ = new MainWindow;
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_));
}

void MainWindowTest::cleanup() {
    delete window_;
    window_ = nullptr;
}

void MainWindowTest::opensWithTheInitialTexts() {
    QCOMPARE(window_->windowTitle(), QStringLiteral("Velmoro utility 1.2 - Tarnwick"));
    QVERIFY(!window_->windowIcon().isNull());
    // Visible fields start with "..." while hidden ones start with their own object names, as the
    // constructor writes them.
    for (const char* name : {"Text1", "Text3", "Text5", "Text6"}) {
        QCOMPARE(field(name)->text(), QStringLiteral("..."));
        QVERIFY(field(name)->isVisible());
    }
    for (const char* name : {"Text2", "Text4", "Text7", "Text8"}) {
        QCOMPARE(field(name)->text(), QString::fromLatin1(name));
        QVERIFY(!field(name)->isVisible());
    }
    QVERIFY(!button("Command3")->isVisible());
    QCOMPARE(button("Command1")->text(), QStringLiteral("Calcola"));
    QCOMPARE(button("Command2")->text(), QStringLiteral("Esci"));
    const QStringList captions = {"Locatore 1", "Locatore 2", "Km", "Puntamento"};
    for (int i = 0; i < captions.size(); ++i) {
        QCOMPARE(window_->findChild<QLabel*>(QStringLiteral("Label%1").arg(i + 1))->text(),
                 captions[i]);
    }
    // The needle starts pointing straight up from its pivot at (1210, 1210) in twips.
    QCOMPARE(dial()->linAngleLine(), QLine(1210, 1210, 1210, 0));
}

// Rows give each control's place in twips; e.g. Label1 at (3600, 480, 1335, 375) becomes (240, 32,
// 89, 25) pixels at 15 twips to a pixel.
void MainWindowTest::controlsStandAtTheirPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    QTest::newRow("Picture1") << "Picture1" << QRect(0, 0, 2775, 6400);
    QTest::newRow("Label1") << "Label1" << QRect(3600, 480, 1335, 375);
    QTest::newRow("Label4") << "Label4" << QRect(3600, 1920, 1215, 255);
    QTest::newRow("Text3") << "Text3" << QRect(5040, 360, 1215, 375);
    QTest::newRow("Text1") << "Text1" << QRect(5040, 1800, 1215, 375);
    QTest::newRow("Text8") << "Text8" << QRect(5160, 5400, 1095, 375);
    QTest::newRow("Command1") << "Command1" << QRect(3480, 2520, 1575, 375);
    QTest::newRow("Command2") << "Command2" << QRect(5160, 2520, 1455, 375);
    QTest::newRow("Command3") << "Command3" << QRect(3120, 4920, 495, 375);
    QTest::newRow("picCanvase") << "picCanvase" << QRect(3960, 3120, 2535, 2535);
}

void MainWindowTest::controlsStandAtTheirPlaces() {
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    const QWidget* control = window_->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(),
             MainWindow::fromTwips(twips.x(), twips.y(), twips.width(), twips.height()));
}

void MainWindowTest::resizingMovesNothing() {
    // A client area of 7380 by 6255 twips opens as 492 by 417 pixels.
    QCOMPARE(window_->size(), QSize(492, 417));
    const QRect dialBefore = dial()->geometry();
    const QRect fieldBefore = field("Text5")->geometry();
    // Controls sit at fixed twip positions, so growing the window must leave their geometry
    // unchanged.
    window_->resize(900, 700);
    QCOMPARE(dial()->geometry(), dialBefore);
    QCOMPARE(field("Text5")->geometry(), fieldBefore);
}

void MainWindowTest::focusStartsOnThePhotographAndTabsInOrder() {
    // Focus moves only in the active window, so the test activates it before reading the focus
    // widget.
    QApplication::setActiveWindow(window_);
    QVERIFY(QTest::qWaitForWindowActive(window_));
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Picture1"));
    // The hidden fields and Command3 are skipped, and the eighth Tab wraps from the dial back to
    // the photograph.
    const QStringList cycle = {"Text1",    "Text3",    "Text5",      "Text6",
                               "Command1", "Command2", "picCanvase", "Picture1"};
    for (const QString& expected : cycle) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), expected);
    }
}

void MainWindowTest::captionsNameTheFieldsForScreenReaders() {
    const std::pair<const char*, const char*> captions[] = {
        {"Label1", "Text3"}, {"Label2", "Text5"}, {"Label3", "Text6"}, {"Label4", "Text1"}};
    // Each caption must be its field's buddy and lend its text as the field's accessible name.
    for (const auto& [label, text] : captions) {
        QCOMPARE(window_->findChild<QLabel*>(label)->buddy(), field(text));
        QCOMPARE(field(text)->accessibleName(), window_->findChild<QLabel*>(label)->text());
    }
    QVERIFY(!dial()->accessibleName().isEmpty());
}

void MainWindowTest::typingALocatorPairCalculates_data() {
    QTest::addColumn<QString>("locator1");
    QTest::addColumn<QString>("locator2");
    QTest::addColumn<int>("runs");
    QTest::addColumn<QString>("km");
    QTest::addColumn<QString>("azimuth");
    QTest::addColumn<QString>("shownLocator1");
    QTest::addColumn<QString>("shownLocator2");
    QTest::addColumn<QPoint>("needleEnd");

    // The lower-case sixth letter fires textChanged for "JN45Ol". Upper-casing writes "JN45OL",
    // whose nested textChanged sees six characters and clicks Calcola. The outer call then sees
    // six characters again and clicks a second time. An upper-case letter causes no rewrite, hence
    // a single run.
    QTest::newRow("lower-case sixth character runs twice") << "jn61fv"
                                                           << "jn45ol" << 2 << " 476"
                                                           << " 328"
                                                           << "JN61FV"
                                                           << "JN45OL" << QPoint(568, 183);
    QTest::newRow("upper-case sixth character runs once") << "JN61FV"
                                                          << "JN45OL" << 1 << " 476"
                                                          << " 328"
                                                          << "JN61FV"
                                                          << "JN45OL" << QPoint(568, 183);
    QTest::newRow("equal texts show azimuth 0") << "JN45AB"
                                                << "JN45AB" << 1 << " 0"
                                                << "0"
                                                << "JN45AB"
                                                << "JN45AB" << QPoint(1209, 0);
    QTest::newRow("square and its subsquare") << "jn45"
                                              << "JN45LL" << 1 << " 0"
                                              << " 270"
                                              << "JN45"
                                              << "JN45LL" << QPoint(0, 1209);
    QTest::newRow("second locator typed first") << "..."
                                                << "JN45AB" << 1 << "??????"
                                                << "??????"
                                                << ""
                                                << "" << QPoint(1209, 0);
    // The failing nested run empties Locatore 2, so the outer call finds no six characters and
    // does not click again.
    QTest::newRow("invalid lower-case run stops the outer one") << "..."
                                                                << "jn45ab" << 1 << "??????"
                                                                << "??????"
                                                                << ""
                                                                << "" << QPoint(1209, 0);
    QTest::newRow("latitude beyond the pole") << "JS45AB"
                                              << "JN45AB" << 1 << "??????"
                                              << "??????"
                                              << ""
                                              << "" << QPoint(1209, 0);
}

void MainWindowTest::typingALocatorPairCalculates() {
    QFETCH(QString, locator1);
    QFETCH(QString, locator2);
    QFETCH(int, runs);
    QSignalSpy calcola(button("Command1"), &QPushButton::clicked);
    if (locator1 != QStringLiteral("...")) {
        typeInto("Text3", locator1);
    }
    // Typing into Locatore 1 alone must not start a run.
    QCOMPARE(calcola.count(), 0);
    typeInto("Text5", locator2);
    QCOMPARE(calcola.count(), runs);
    // QTEST compares each field against the data column of that name.
    QTEST(field("Text6")->text(), "km");
    QTEST(field("Text1")->text(), "azimuth");
    QTEST(field("Text3")->text(), "shownLocator1");
    QTEST(field("Text5")->text(), "shownLocator2");
    QTEST(dial()->linAngleLine().p2(), "needleEnd");
}

void MainWindowTest::editingTheMiddleMovesTheCaretToTheEnd() {
    for (const char* name : {"Text3", "Text5"}) {
        QLineEdit* locator = field(name);
        // Typing lower case checks that each keystroke is upper-cased as it lands.
        typeInto(name, "jn45");
        QCOMPARE(locator->text(), QStringLiteral("JN45"));
        QCOMPARE(locator->cursorPosition(), 4);
        locator->setCursorPosition(2);
        // The letter goes in at position 2, giving "JNX45". Upper-casing then moves the caret to
        // 5, the end, with nothing selected.
        QTest::keyClick(locator, Qt::Key_X);
        QCOMPARE(locator->text(), QStringLiteral("JNX45"));
        QCOMPARE(locator->cursorPosition(), 5);
        QVERIFY(!locator->hasSelectedText());
    }
}

void MainWindowTest::typingIntoLocatore1NeverCalculates() {
    QSignalSpy calcola(button("Command1"), &QPushButton::clicked);
    // Neither a complete, a lower-case, a seven-character nor a one-character text in Locatore 1
    // starts a run; only Locatore 2's handler clicks Calcola.
    for (const char* text : {"JN45AB", "jn61fv", "JN45ABC", "J"}) {
        typeInto("Text3", text);
    }
    QCOMPARE(calcola.count(), 0);
    QCOMPARE(field("Text6")->text(), QStringLiteral("..."));
}

void MainWindowTest::calcolaDoesNothingWhileLocatore2ShowsDots() {
    typeInto("Text3", "JN45AB");
    // With Locatore 2 still "...", a Calcola press must leave the results, the hidden Text7 and
    // the needle as they started.
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    QCOMPARE(field("Text1")->text(), QStringLiteral("..."));
    QCOMPARE(field("Text6")->text(), QStringLiteral("..."));
    QCOMPARE(field("Text7")->text(), QStringLiteral("Text7"));
    QCOMPARE(dial()->linAngleLine().p2(), QPoint(1210, 0));
}

void MainWindowTest::calcolaRecalculatesAfterEditingLocatore1() {
    typeInto("Text3", "JN61FV");
    typeInto("Text5", "JN45OL");
    // Changing Locatore 1 after a run keeps the old distance until Calcola is pressed, which then
    // computes the new identical pair.
    typeInto("Text3", "JN45OL");
    QCOMPARE(field("Text6")->text(), QStringLiteral(" 476"));
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    QCOMPARE(field("Text6")->text(), QStringLiteral(" 0"));
    QCOMPARE(field("Text1")->text(), QStringLiteral("0"));
}

void MainWindowTest::typingIntoTheAzimuthDoesNotMoveTheNeedle() {
    // The needle moves only on a refresh through the hidden Command3, not when Puntamento is
    // edited.
    typeInto("Text1", " 90");
    QCOMPARE(dial()->linAngleLine().p2(), QPoint(1210, 0));
}

void MainWindowTest::tooLongLocatore1ShowsANoticeAndGoesOn() {
    // The closer must exist before the typing, because the notice opens during the run started by
    // Locatore 2's sixth character and blocks until OK is pressed.
    NoticeCloser notices;
    typeInto("Text3", "JN45ABCD");
    typeInto("Text5", "JN45AB");
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices.lastText(),
             QString::fromStdU32String(std::u32string(velmoro::LOCATOR1_TOO_LONG_NOTICE)));
    QCOMPARE(field("Text6")->text(), QStringLiteral("??????"));
    QCOMPARE(field("Text3")->text(), QString());
}

void MainWindowTest::enteringALocatorFieldSelectsItsText_data() {
    QTest::addColumn<bool>("byClick");
    QTest::newRow("by a click") << true;
    QTest::newRow("by the Tab key") << false;
}

// A person clicks (or tabs) into a field and types: the first keystroke replaces "..." or the old
// locator instead of landing after it ("...JN61FV").
void MainWindowTest::enteringALocatorFieldSelectsItsText() {
    QFETCH(bool, byClick);
    // Clicks and Tab keys give focus only in the active window.
    QVERIFY(QTest::qWaitForWindowActive(window_));
    // Enters the field as a person does, and says whether its whole text is then selected.
    const auto enter = [&](const char* name) {
        if (byClick) {
            QTest::mouseClick(field(name), Qt::LeftButton, {}, QPoint(3, 3));
        }
        // Tabbing stops at the field or after eight presses, one full lap of the tab order, so a
        // field that never takes focus fails the check instead of looping forever.
        for (int tabs = 0; !byClick && tabs < 8 && QApplication::focusWidget() != field(name);
             ++tabs) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        return QApplication::focusWidget() == field(name) &&
               field(name)->selectedText() == field(name)->text();
    };
    // The second pass enters fields that already hold locators, so a missing selection would
    // append, e.g. "JN61FVJN45OL", instead of replacing.
    for (const auto& [first, second] :
         {std::pair("jn61fv", "JN45OL"), std::pair("JN45OL", "JN61FV")}) {
        // Starting each pass from the photograph gives the Tab variant the same path: two presses
        // to Locatore 1, then one more to Locatore 2.
        window_->findChild<QWidget*>("Picture1")->setFocus();
        QVERIFY(enter("Text3"));
        QTest::keyClicks(field("Text3"), first);
        QVERIFY(enter("Text5"));
        QTest::keyClicks(field("Text5"), second);
    }
    QCOMPARE(field("Text3")->text(), QStringLiteral("JN45OL"));
    QCOMPARE(field("Text5")->text(), QStringLiteral("JN61FV"));
    // Typing into Locatore 1 starts no run, so these results come from the second pass's pair,
    // JN45OL to JN61FV.
    QCOMPARE(field("Text6")->text(), QStringLiteral(" 475"));
    QCOMPARE(field("Text1")->text(), QStringLiteral(" 146"));
}

void MainWindowTest::aSecondClickPlacesTheCaret() {
    QVERIFY(QTest::qWaitForWindowActive(window_));
    QLineEdit* locator = field("Text3");
    // The first click enters the field, and on release the window selects the whole text.
    QTest::mouseClick(locator, Qt::LeftButton, {}, QPoint(3, 3));
    QVERIFY(locator->hasSelectedText());
    // The field already has the focus at this press, so the release is not treated as an entry and
    // the click just places the caret, at 0 for a point 3 pixels in.
    QTest::mouseClick(locator, Qt::LeftButton, {}, QPoint(3, 3));
    QVERIFY(!locator->hasSelectedText());
    QCOMPARE(locator->cursorPosition(), 0);
}

void MainWindowTest::esciClosesTheWindow() {
    // Esci calls close, which hides the window; cleanup still deletes it.
    QTest::mouseClick(button("Command2"), Qt::LeftButton);
    QVERIFY(!window_->isVisible());
}

void MainWindowTest::pastingAMegabyteIsCutAtTheLimit_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kept");  // the start of the field afterwards
    QTest::newRow("Locatore 1") << "Text3"
                                << "JN45AB";
    QTest::newRow("Locatore 2") << "Text5"
                                << "JN45AB";
    // Km and Puntamento are not upper-cased, so they keep the pasted lower case.
    QTest::newRow("Km") << "Text6"
                        << "jn45ab";
    QTest::newRow("Puntamento") << "Text1"
                                << "jn45ab";
}

void MainWindowTest::pastingAMegabyteIsCutAtTheLimit() {
    QFETCH(QString, name);
    QFETCH(QString, kept);
    QString megabyte;
    // Six-character chunks are added until the text reaches 1 << 20 = 1048576 characters, ending
    // at 1048578, far over the field limit.
    while (megabyte.size() < (1 << 20)) {
        megabyte += QStringLiteral("jn45ab");
    }
    QApplication::clipboard()->setText(megabyte);
    QLineEdit* pasted = field(name.toLatin1());
    QSignalSpy calcola(button("Command1"), &QPushButton::clicked);
    NoticeCloser notices;

    pasted->clear();
    pasted->setFocus();
    // The field's maximum length cuts the paste to MAX_FIELD_LENGTH, 32767 characters.
    QTest::keySequence(pasted, QKeySequence::Paste);
    // Repainting makes the long text be laid out and drawn within the test.
    window_->repaint();
    QCOMPARE(pasted->text().size(), MainWindow::MAX_FIELD_LENGTH);
    QVERIFY(pasted->text().startsWith(kept));
    // A 32767-character Locatore 2 is not six characters long, so the paste starts no run.
    QCOMPARE(calcola.count(), 0);
    // A calculation on top: a too-long Locatore 1 gets its notice, any long locator "??????".
    const bool locatorPasted = name == QStringLiteral("Text3") || name == QStringLiteral("Text5");
    if (name != QStringLiteral("Text3")) {
        typeInto("Text3", "JN61FV");
    }
    // Typing into a pasted Locatore 2 would replace the paste, so Calcola is pressed instead to
    // run on it.
    if (name == QStringLiteral("Text5")) {
        QTest::mouseClick(button("Command1"), Qt::LeftButton);
    } else {
        typeInto("Text5", "JN45OL");
    }
    window_->repaint();
    QCOMPARE(notices.count(), name == QStringLiteral("Text3") ? 1 : 0);
    QCOMPARE(field("Text6")->text(),
             locatorPasted ? QStringLiteral("??????") : QStringLiteral(" 476"));
}

// Creates the QApplication the widgets need and runs every private slot, with init before and
// cleanup after each one.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
