// What assistive technology finds in the main window, through Qt's own
// accessibility interfaces (the AT-SPI end-to-end test reads the same from
// outside): the window, its four controls by role and name, and the picture,
// whose description holds the results each press drew.

#include "window/FormAccessible.h"
#include "window/PressesWindow.h"
#include "window/UVorbel.h"

#include "RecordedForm.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QString>
#include <QTableWidget>
#include <QTest>

#include <string>
#include <vector>

namespace {

// The one object in In's subtree with Role and Name; nothing when there are
// none or several.
QAccessibleInterface* FindOne(QAccessibleInterface* In, QAccessible::Role Role,
                              const QString& Name) {
    std::vector<QAccessibleInterface*> Found;
    std::vector<QAccessibleInterface*> Open{In};
    while (!Open.empty()) {
        QAccessibleInterface* I = Open.back();
        Open.pop_back();
        if (I->role() == Role && I->text(QAccessible::Name) == Name)
            Found.push_back(I);
        for (int C = 0; C < I->childCount(); ++C)
            if (QAccessibleInterface* Child = I->child(C))
                Open.push_back(Child);
    }
    return Found.size() == 1 ? Found[0] : nullptr;
}

TEST(Accessibility, EveryControlAndThePictureHaveARoleAndAName) {
    TRecordedForm F;
    QAccessibleInterface* Window = QAccessible::queryAccessibleInterface(&F.Form);
    ASSERT_NE(Window, nullptr);
    EXPECT_EQ(Window->role(), QAccessible::Window);
    EXPECT_EQ(Window->text(QAccessible::Name), QStringLiteral("No Correlation"));

    struct TControl {
        QAccessible::Role Role;
        QString Name;
        QObject* Widget;
    };
    const std::vector<TControl> Controls = {
        {QAccessible::Button, QStringLiteral("Exit"), F.Form.ExitButton},
        {QAccessible::EditableText, QStringLiteral("N ="), F.Form.NEdit},
        {QAccessible::Button, QStringLiteral("GO"), F.Form.GOButton},
        {QAccessible::EditableText, QStringLiteral("R ="), F.Form.REdit},
    };
    for (const TControl& C : Controls) {
        QAccessibleInterface* Found = FindOne(Window, C.Role, C.Name);
        ASSERT_NE(Found, nullptr) << C.Name.toStdString();
        EXPECT_EQ(Found->object(), C.Widget) << C.Name.toStdString();
    }

    QAccessibleInterface* Picture =
        FindOne(Window, QAccessible::Graphic, QString::fromUtf8(PictureName));
    ASSERT_NE(Picture, nullptr);
    EXPECT_EQ(Picture->parent(), Window);
    EXPECT_EQ(Window->child(Window->indexOfChild(Picture)), Picture);
    EXPECT_EQ(Picture->text(QAccessible::Description), QString());
    // The client area, where no control is.
    EXPECT_EQ(Picture->rect().size(), F.Form.size());
    const QPoint Free = F.Form.mapToGlobal(QPoint(F.Form.width() / 2, F.Form.height() / 2));
    EXPECT_EQ(Window->childAt(Free.x(), Free.y()), Picture);
}

// A session of presses, and the picture's description after each: the
// results as drawn, kept by a press that draws none.
TEST(Accessibility, PictureDescribesTheResultsOfTheLastPressThatDrewThem) {
    struct TStep {
        const char* N;
        const char* R;
        const char* Description;
    };
    const TStep Steps[] = {
        {"5", "0.0", "R = -0.039834; a = -0.0503804671 b = -0.147217649"},
        {"5", "0.0", "R = -0.64803; a = -1.28552975 b = 0.134812584"},
        // Fails before drawing anything.
        {"5", "1.5", "R = -0.64803; a = -1.28552975 b = 0.134812584"},
        // Fails after the markers, before writing r.
        {"1", "0.0", "R = -0.64803; a = -1.28552975 b = 0.134812584"},
    };
    TRecordedForm F;
    QAccessibleInterface* Window = QAccessible::queryAccessibleInterface(&F.Form);
    QAccessibleInterface* Picture =
        QAccessible::queryAccessibleInterface(F.Form.AccessiblePicture());
    ASSERT_NE(Picture, nullptr);
    for (const TStep& S : Steps) {
        F.Press(S.N, S.R);
        EXPECT_EQ(Picture->text(QAccessible::Description).toStdString(), S.Description)
            << "N = " << S.N << ", R = " << S.R;
        // The window says it too, for screen readers that only read out a
        // change around the focus.
        EXPECT_EQ(Window->text(QAccessible::Description).toStdString(), S.Description);
    }
    EXPECT_EQ(F.Shown.size(), 2u);
}

// The client area is a tab stop: there the picture has the focus, and its
// actions take the focus and open the client area's menu.
TEST(Accessibility, PictureTakesTheFocusAndOpensTheMenu) {
    TRecordedForm F;
    F.Form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&F.Form));
    QAccessibleInterface* Window = QAccessible::queryAccessibleInterface(&F.Form);
    QAccessibleInterface* Picture =
        QAccessible::queryAccessibleInterface(F.Form.AccessiblePicture());
    ASSERT_NE(Picture, nullptr);
    EXPECT_TRUE(Picture->state().focusable);
    QAccessibleActionInterface* Actions = Picture->actionInterface();
    ASSERT_NE(Actions, nullptr);
    Actions->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_EQ(QApplication::focusWidget(), &F.Form);
    EXPECT_TRUE(Picture->state().focused);
    EXPECT_EQ(Window->focusChild(), Picture);
    Actions->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_TRUE(F.Form.ClientMenu->isVisible());
    F.Form.ClientMenu->close();
}

// The Presses window's table reads cell by cell, and its plot says in words
// which r values it shows.
TEST(Accessibility, PressesTableAndPlotReadAsText) {
    TRecordedForm F;
    F.Press("5", "0.0");
    F.Press("5", ".0");
    F.Form.ShowPresses();
    TPressesWindow* Presses = F.Form.PressesWindow();
    ASSERT_NE(Presses, nullptr);
    QAccessibleInterface* Window = QAccessible::queryAccessibleInterface(Presses);
    ASSERT_NE(Window, nullptr);
    EXPECT_EQ(Window->role(), QAccessible::Window);
    EXPECT_EQ(Window->text(QAccessible::Name).toStdString(), "Presses");
    QAccessibleInterface* Table = QAccessible::queryAccessibleInterface(Presses->Table);
    ASSERT_NE(Table, nullptr);
    QAccessibleTableInterface* Cells = Table->tableInterface();
    ASSERT_NE(Cells, nullptr);
    ASSERT_EQ(Cells->rowCount(), 2);
    ASSERT_EQ(Cells->columnCount(), 6);
    const char* const Second[] = {"2", "5", ".0", "-0.64803", "-1.28552975", "0.134812584"};
    for (int Column = 0; Column < 6; ++Column)
        EXPECT_EQ(Cells->cellAt(1, Column)->text(QAccessible::Name).toStdString(), Second[Column]);
    QAccessibleInterface* Plot = QAccessible::queryAccessibleInterface(Presses->Plot);
    ASSERT_NE(Plot, nullptr);
    EXPECT_EQ(Plot->text(QAccessible::Name).toStdString(),
              "The r of every press on an axis from -1 to 1");
    EXPECT_EQ(Plot->text(QAccessible::Description).toStdString(),
              "press 1: r = -0.039834, R = 0.0; press 2: r = -0.64803, R = .0. Dots: r of each "
              "press, newest red. Green: R. Shaded: where 95% of samples' r fall for N = 5, R = "
              ".0.");
}

} // namespace
