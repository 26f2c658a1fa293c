/*
 * Builds what Qt's accessibility layer reports for forms and their client-area picture. A factory,
 * once installed, gives Qt a TFormAccessible for each TForm and a TPictureAccessible for each
 * TClientPicture. The form's interface adds the picture as one extra child after Qt's own widget
 * children. The picture's interface names the form as its parent and reads its name and
 * description from the TClientPicture. Its setters post accessibility events so that a screen
 * reader learns of changes.
 */
#include "window/FormAccessible.h"

#include "window/Forms.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QWidget>

namespace {

// The picture: a graphic covering the client area, beside the controls.
class TPictureAccessible final : public QAccessibleObject {
public:
    explicit TPictureAccessible(TClientPicture* Picture) : QAccessibleObject(Picture) {}

    // The parent is the form's interface, which the factory below builds, so a walk from either
    // end agrees.
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(Picture()->Form());
    }
    // The picture is a leaf: no children, and -1 for any index lookup.
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text Kind) const override {
        switch (Kind) {
        case QAccessible::Name:
            return Picture()->Name();
        case QAccessible::Description:
            return Picture()->Description();
        default:
            return {};
        }
    }
    QAccessible::Role role() const override { return QAccessible::Graphic; }
    // The state follows the form: a hidden form makes the picture invisible and offscreen, while a
    // minimized one makes it only offscreen.
    QAccessible::State state() const override {
        QAccessible::State State;
        const QWidget* Form = Picture()->Form();
        State.invisible = !Form->isVisible();
        State.offscreen = !Form->isVisible() || Form->isMinimized();
        State.readOnly = true;
        return State;
    }
    QRect rect() const override {
        // The form's whole area in screen coordinates, controls included; the form's childAt tries
        // the controls before this rectangle.
        const QWidget* Form = Picture()->Form();
        return {Form->mapToGlobal(QPoint(0, 0)), Form->size()};
    }

private:
    TClientPicture* Picture() const { return static_cast<TClientPicture*>(object()); }
};

// The form: a window whose children are its controls and, last, its picture.
class TFormAccessible final : public QAccessibleWidget {
public:
    explicit TFormAccessible(TForm* Form) : QAccessibleWidget(Form, QAccessible::Window) {}

    // With 3 controls, for example, indices 0 to 2 are the controls and 3 is the picture.
    int childCount() const override { return QAccessibleWidget::childCount() + 1; }
    QAccessibleInterface* child(int Index) const override {
        if (Index == QAccessibleWidget::childCount())
            return QAccessible::queryAccessibleInterface(Form()->AccessiblePicture());
        return QAccessibleWidget::child(Index);
    }
    int indexOfChild(const QAccessibleInterface* Child) const override {
        // A null child falls through to Qt's own lookup.
        if (Child != nullptr && Child->object() == Form()->AccessiblePicture())
            return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(Child);
    }
    // A point on the client area that no control covers is on the picture.
    QAccessibleInterface* childAt(int X, int Y) const override {
        if (QAccessibleInterface* Control = QAccessibleWidget::childAt(X, Y))
            return Control;
        QAccessibleInterface* Picture = child(QAccessibleWidget::childCount());
        return Picture != nullptr && Picture->rect().contains(X, Y) ? Picture : nullptr;
    }

private:
    TForm* Form() const { return static_cast<TForm*>(widget()); }
};

// Qt asks the factory for each object it needs an interface for; null leaves the object to Qt's
// other factories.
QAccessibleInterface* FormFactory(const QString&, QObject* Object) {
    if (auto* Picture = dynamic_cast<TClientPicture*>(Object))
        return new TPictureAccessible(Picture);
    if (auto* Form = dynamic_cast<TForm*>(Object))
        return new TFormAccessible(Form);
    return nullptr;
}

} // namespace

// The form is the QObject parent and owns the picture, which is why Form() can cast parent() back.
TClientPicture::TClientPicture(QWidget* Form) : QObject(Form) {}

QWidget* TClientPicture::Form() const {
    return static_cast<QWidget*>(parent());
}

void TClientPicture::SetName(const QString& Name) {
    // No event when the name is unchanged.
    if (Name == FName)
        return;
    FName = Name;
    QAccessibleEvent Event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&Event);
}

void TClientPicture::SetDescription(const QString& Description) {
    FDescription = Description;
    // Sent even when the text is the same: a press that drew the same
    // results has still drawn them anew.
    QAccessibleEvent Event(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&Event);
}

// TForm's constructor calls this once, through a function-local static.
void InstallFormAccessibility() {
    QAccessible::installFactory(FormFactory);
}
