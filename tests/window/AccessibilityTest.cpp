// What assistive technology finds in the main window, through Qt's own
// accessibility interfaces (the AT-SPI end-to-end test reads the same from
// outside): the window, its four controls by role and name, and the picture,
// whose description holds the results each press drew.

#include "window/FormAccessible.h"
#include "window/UVorbel.h"

#include "RecordedForm.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QString>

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
    QAccessibleInterface* Picture = QAccessible::queryAccessibleInterface(F.Form.AccessiblePicture());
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

} // namespace
