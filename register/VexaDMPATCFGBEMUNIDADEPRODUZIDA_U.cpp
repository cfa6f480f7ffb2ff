#include "VexaDMPATCFGBEMUNIDADEPRODUZIDA_U.h"

#include "TnDefinicaoCampo.h"
#include "VexaPkPbAcoes.h"

void TVexaDMPATCFGBEMUNIDADEPRODUZIDA::GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                                                        const TnConjuntoModulos &modulos) const
{
    TnDMClientDataSet::GerarPrincAction(lista, onExecute, modulos);
    if (modulos.contains(12))
        VexaPkPbAcoes::NovaAcaoSemMenu(lista, this, onExecute, QStringLiteral("Pat 2.0"),
                                       QStringLiteral("Unidades Produzidas por Bem"), 3);
}

int TVexaDMPATCFGBEMUNIDADEPRODUZIDA::PegarTipoObjeto() const
{
    return 1;
}

QString TVexaDMPATCFGBEMUNIDADEPRODUZIDA::ChavePrimaria() const
{
    return QStringLiteral("CODIGOCFGBEMUNIDADEPRODUZIDA");
}

void TVexaDMPATCFGBEMUNIDADEPRODUZIDA::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    Tabela = QStringLiteral("PATCFGBEMUNIDADEPRODUZIDA");
    CommandText = QStringLiteral("select t_t.CODIGOCFGBEMUNIDADEPRODUZIDA, t_t.CODIGOCFGBEM, t_t.DATACFG, "
                                 "t_t.UNIDADESPRODUZIDAS from PATCFGBEMUNIDADEPRODUZIDA t_t "
                                 "ORDER BY t_t.CODIGOCFGBEMUNIDADEPRODUZIDA");
    Caption = QStringLiteral("Unidades Produzidas por Bem");
    CadCons = QStringLiteral("VexaDCPATCFGBEMUNIDADEPRODUZIDA");
    PodeAlterarChave = false;
    auto &codigo = Definir(QStringLiteral("CODIGOCFGBEMUNIDADEPRODUZIDA"));
    codigo.Requerido = true;
    codigo.PadraoGerador = QStringLiteral("GEN_CODIGOCFGUNIDADEPRODUZIDA");
    auto &cfg = Definir(QStringLiteral("CODIGOCFGBEM"));
    cfg.Rotulo = QStringLiteral("Código Configuração");
    cfg.Requerido = true;
    auto &periodo = Definir(QStringLiteral("DATACFG"));
    periodo.Rotulo = QStringLiteral("Período");
    periodo.Requerido = true;
    periodo.Dicionario = QStringLiteral("DICDATA");
    auto &unidades = Definir(QStringLiteral("UNIDADESPRODUZIDAS"));
    unidades.Rotulo = QStringLiteral("Unidades Produzidas");
    unidades.Requerido = true;
}

VEXA_REGISTRAR_CLASSE(TVexaDMPATCFGBEMUNIDADEPRODUZIDA);
