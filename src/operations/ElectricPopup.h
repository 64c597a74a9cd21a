#pragma once

#include "CommandPopup.h"

// Cutting or restoring a vehicle's power circuit: the typed password goes out with the command, for every
// device type. The field hides what is typed, and the password reaches no log.
class ElectricPopup : public CommandPopup
{
    Q_OBJECT
public:
    QLineEdit *psdText() const { return m_psdText; }

    void done() override;

protected:
    struct Feature
    {
        QString titleKey;      // followed by "setting"
        QString doneKey;
        QString operation;
        bool showsActivity;
    };

    ElectricPopup(const Feature &feature, QWidget *parent);

    void viewDidLoad() override;

private:
    Feature m_feature;
    QLineEdit *m_psdText;
};
