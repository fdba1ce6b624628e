// The user's mail server settings: host, port, protection, login; the password goes to the keychain.
#pragma once
#include "core/mail/MailEinstellungen.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QPushButton;

namespace zr {

class TMailEinstellungen : public QDialog {
    Q_OBJECT
public:
    TMailEinstellungen(QSettings& settings, QWidget* parent = nullptr);
    void SetzeSprache();
    // The password typed in this dialog (held in memory only unless stored in the keychain).
    QString kennwort() const;
    MailEinstellungen einstellungen() const;

    void accept() override;

private:
    QSettings& m_settings;
    QLabel* m_lHost;
    QLabel* m_lPort;
    QLabel* m_lSchutz;
    QLabel* m_lUser;
    QLabel* m_lPass;
    QLineEdit* m_host;
    QSpinBox* m_port;
    QComboBox* m_schutz;
    QLineEdit* m_user;
    QLineEdit* m_pass;
    QCheckBox* m_merken;
    QPushButton* m_ok;
    QPushButton* m_abbruch;
};

} // namespace zr
