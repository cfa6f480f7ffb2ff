#include "VexaDMPATREAVALIACAO_U.h"

#include "TnDefinicaoCampo.h"
#include "VexaPkPbAcoes.h"

void TVexaDMPATREAVALIACAO::GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                                             const TnConjuntoModulos &modulos) const
{
    TnDMClientDataSet::GerarPrincAction(lista, onExecute, modulos);
    if (modulos.contains(12))
        VexaPkPbAcoes::NovaAcaoSemMenu(lista, this, onExecute, QStringLiteral("01 Cadastros\\Consultas"),
                                       QStringLiteral("Alteração Valor Residual"));
}

int TVexaDMPATREAVALIACAO::PegarTipoObjeto() const
{
    return 2;
}

void TVexaDMPATREAVALIACAO::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    Tabela = QStringLiteral("PATREAVALIACAO");
    CommandText = QStringLiteral("select t_t.CODIGOREAVALIACAO, t_t.CODIGOCFGBEM, t_t.DATA, t_t.VALORANTIGO, "
                                 "t_t.VALORNOVO, t_t.VALORRESIDUALENCARGO from PATREAVALIACAO t_t "
                                 "ORDER BY t_t.CODIGOCFGBEM,t_t.DATA");
    Caption = QStringLiteral("Alteração Valor Residual");
    TipoForm = ntfConGrid;
    PodeAlterarChave = false;
    for (const auto &[campo, rotulo] : {std::pair{"CODIGOREAVALIACAO", "Código Reavaliação"},
                                        std::pair{"CODIGOCFGBEM", "Codigo Configuração Bem"},
                                        std::pair{"DATA", "Data da Reavaliação"},
                                        std::pair{"VALORANTIGO", "Valor Antigo"},
                                        std::pair{"VALORNOVO", "Valor Novo"},
                                        std::pair{"VALORRESIDUALENCARGO", "Valor Residual Encargo"}}) {
        TnDefinicaoCampo &d = Definir(QString::fromLatin1(campo));
        d.Rotulo = QString::fromUtf8(rotulo);
        d.Requerido = true;
    }
}

VEXA_REGISTRAR_CLASSE(TVexaDMPATREAVALIACAO);
