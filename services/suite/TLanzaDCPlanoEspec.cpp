/*
 * Declares the chart-of-accounts lookup with its own query, ordered by company then
 * classification, repeating DESCRCONTA as DESCRCONTAAUX; both columns get the caption "Descrição"
 * from TnDMTabelaSuite's list.
 */
#include "TLanzaDCPlanoEspec.h"

TLanzaDCPlanoEspec::TLanzaDCPlanoEspec(QObject *parent)
    : TnDMTabelaSuite({.Tabela = QStringLiteral("PLANOESPEC"),
                       .Caption = QStringLiteral("Plano de Contas"),
                       .TipoObjeto = 2,
                       .Selecao = QStringLiteral("CodigoEmpresa"),
                       .Parceiro = QStringLiteral("LanzaDMPlanoEspec"),
                       .CommandText = QStringLiteral("SELECT P.*, P.DESCRCONTA AS DESCRCONTAAUX FROM PLANOESPEC P "
                                                     "ORDER BY P.CODIGOEMPRESA, P.CLASSIFCONTA")},
                      parent)
{
}

VEXA_REGISTRAR_SUITE(TLanzaDCPlanoEspec);
