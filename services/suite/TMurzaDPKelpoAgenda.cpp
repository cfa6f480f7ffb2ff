/*
 * Answers both ways of opening the calendar with the same unavailability notice: CriarForm shows
 * it and aborts so no form appears, while Executar lets the base class run first and then shows
 * it.
 */
#include "TMurzaDPKelpoAgenda.h"

#include "Abort.h"
#include "Ndialogs.h"
#include "Nutilform.h"

TMurzaDPKelpoAgenda::TMurzaDPKelpoAgenda(QObject *parent) : TnDMPowerParam(TnDeclaracaoProcesso{}, parent) {}

QString TMurzaDPKelpoAgenda::MensagemIndisponivel()
{
    return QStringLiteral("Agenda de obrigações não disponível nesta instalação.");
}

void TMurzaDPKelpoAgenda::CriarForm()
{
    Ndialogs::nShowMessageConclusion(MensagemIndisponivel());
    Abort();
}

void TMurzaDPKelpoAgenda::Executar()
{
    TnDMPowerParam::Executar();
    Ndialogs::nShowMessageConclusion(MensagemIndisponivel());
}

VEXA_REGISTRAR_PROCESSO(TMurzaDPKelpoAgenda);
