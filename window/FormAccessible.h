#pragma once

// What assistive technology (AT-SPI on Linux) is told about a form beyond what
// Qt tells of its controls: the form is a window named by its caption, and the
// picture on its client area is a graphic of its own, with a name and a
// description of what it shows. A screen reader can then find the picture and
// read out the results that exist only as pixels.

#include <QObject>
#include <QString>

class QWidget;

// The picture on a form's client area, as an object that assistive technology
// can see. It paints nothing and takes no input: the form draws the picture.
class TClientPicture final : public QObject {
public:
    explicit TClientPicture(QWidget* Form);

    QWidget* Form() const;
    const QString& Name() const { return FName; }
    const QString& Description() const { return FDescription; }

    void SetName(const QString& Name);
    // Tells assistive technology of the change, so that a screen reader reads
    // the new description out.
    void SetDescription(const QString& Description);

private:
    QString FName;
    QString FDescription;
};

// Has Qt build the interfaces above for every form and its picture; once per
// program, before the first form is made.
void InstallFormAccessibility();
