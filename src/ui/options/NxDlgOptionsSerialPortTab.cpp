/*
 * Edits the baud rate and the I/O use of four ports in two arrays indexed by port. OnInitDialog
 * fills the controls from the arrays, and from then on each click or choice is written straight to
 * the port's entry, so neither DoDataExchange nor OnOK is needed. Entries the user does not touch
 * keep the values they came with.
 */
#include "ui/options/NxDlgOptionsSerialPortTab.h"

#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "ui_NxDlgOptionsSerialPortTab.h"

#include <QSignalBlocker>

// The combo boxes list the rates in this order. Each item carries its rate as data, so the string
// ids need not follow the order.
const std::array<NxDlgOptionsSerialPortTab::BaudRate, 12> NxDlgOptionsSerialPortTab::kBaudRates{{
    {300, 2516},
    {600, 2517},
    {1200, 2518},
    {2400, 2519},
    {4800, 2520},
    {9600, 2521},
    {19200, 2522},
    {38400, 2523},
    {57600, 2528},
    {76800, 2524},
    {115200, 2525},
    {230400, 2526},
}};

NxDlgOptionsSerialPortTab::NxDlgOptionsSerialPortTab(const std::array<int32_t, kPortCount>& baudRates,
                                                     const std::array<int32_t, kPortCount>& portUse)
    : NxOptionsPage(kTemplateId, kTemplateId), m_nBaudRate(baudRates), m_nPortUse(portUse),
      m_ui(std::make_unique<Ui::NxDlgOptionsSerialPortTab>()) {
    m_ui->setupUi(this);
    m_PortChecks = {m_ui->port0, m_ui->port1, m_ui->port2, m_ui->port3};
    m_RateCombos = {m_ui->rate0, m_ui->rate1, m_ui->rate2, m_ui->rate3};
    for (int port = 0; port < kPortCount; ++port) {
        // The port is captured by value, so each handler keeps its own index after the loop ends.
        connect(m_PortChecks[port], &QCheckBox::clicked, this, [this, port] { OnPortClicked(port); });
        connect(m_RateCombos[port], &QComboBox::currentIndexChanged, this,
                [this, port] { OnRateChosen(port); });
    }
}

NxDlgOptionsSerialPortTab::~NxDlgOptionsSerialPortTab() = default;

void NxDlgOptionsSerialPortTab::OnInitDialog() {
    for (int port = 0; port < kPortCount; ++port) {
        QComboBox* combo = m_RateCombos[port];
        // Filling and selecting is no choice of a rate.
        const QSignalBlocker quiet(combo);
        // Emptied first so that a second set-up does not list the rates twice.
        combo->clear();
        for (const BaudRate& rate : kBaudRates)
            combo->addItem(NxCodePage::ToQString(NxStrings::Get(rate.labelId)), rate.value);
        // A rate the table does not hold selects nothing and stays as it is.
        combo->setCurrentIndex(combo->findData(m_nBaudRate[port]));
        // Any value but -1 shows as used: a 0 appears checked and stays 0 until the box is
        // clicked, which writes 1 or -1.
        const bool used = m_nPortUse[port] != kPortUnused;
        m_PortChecks[port]->setChecked(used);
        combo->setEnabled(used);
    }
}

void NxDlgOptionsSerialPortTab::OnPortClicked(int port) {
    const bool used = m_PortChecks[port]->isChecked();
    m_nPortUse[port] = used ? kPortUsed : kPortUnused;
    // The rate is only locked, not reset, so checking the port again brings back the same choice.
    m_RateCombos[port]->setEnabled(used);
}

void NxDlgOptionsSerialPortTab::OnRateChosen(int port) {
    const QVariant rate = m_RateCombos[port]->currentData();
    // With nothing selected the data is invalid, and toInt would turn it into a rate of 0.
    if (rate.isValid())
        m_nBaudRate[port] = rate.toInt();
}
