#include "VexaDCPATCFGBEM_U.h"

#include "TnAction.h"
#include "TnDefinicaoCampo.h"

namespace VexaPatCfgBem {

QString Colunas()
{
    return QStringLiteral("t_t.CODIGOCFGBEM, t_t.CODIGOEMPRESA, t_t.CODIGOBEM, t_t.TIPODEPRECIACAO, "
                          "t_t.TIPOCONFIGURACAO, t_t.DATAINICIAL, t_t.DATAFINAL, t_t.VALORSOCIETARIO, "
                          "t_t.VALORRESIDUAL, t_t.PERCENTUALENCARGO, t_t.VIDAUTIL, t_t.UNIDADEMEDIDA, "
                          "t_t.PRODUCAOMENSALUNIDADES, t_t.PRODUCAOTOTALUNIDADES, t_t.ENCARGOACUMULADO, "
                          "t_t.CONTACTBENCARGO");
}

void DefinirCampos(TnDMClientDataSet &dm)
{
    struct TCampo {
        const char *Nome, *Rotulo, *Dica;
    };
    for (const TCampo &c : {
             TCampo{"CODIGOCFGBEM", "Código Configuração", nullptr},
             TCampo{"CODIGOEMPRESA", "Empresa", nullptr},
             TCampo{"CODIGOBEM", "Chave do Lançamento", nullptr},
             TCampo{"TIPODEPRECIACAO", "Forma de Depreciação",
                    "Informe a forma como deve ser calculado o Encargo para o Bem"},
             TCampo{"TIPOCONFIGURACAO", "Tipo da Configuração", nullptr},
             TCampo{"DATAINICIAL", "Data Inicial", "Informe a Data em que a Configuração Passa a Ser Válida"},
             TCampo{"DATAFINAL", "Data Final", nullptr},
             TCampo{"VALORSOCIETARIO", "Valor Societário", nullptr},
             TCampo{"VALORRESIDUAL", "Valor Residual", nullptr},
             TCampo{"PERCENTUALENCARGO", "Percentual de Encargo",
                    "Informe o Percentual de Encargo Anual para a Depreciação do Bem"},
             TCampo{"VIDAUTIL", "Vida Útil", "Informe, em Meses, a vida Útil do Bem"},
             TCampo{"UNIDADEMEDIDA", "Unidade de Medida", nullptr},
             TCampo{"PRODUCAOMENSALUNIDADES", "Produção Mensal Estimada(Unidades)", nullptr},
             TCampo{"PRODUCAOTOTALUNIDADES", "Capacidade de Produção(Unidades)", nullptr},
             TCampo{"ENCARGOACUMULADO", "Encargo Acumulado", nullptr},
             TCampo{"CONTACTBENCARGO", "Conta Contábil Encargo", nullptr},
         }) {
        TnDefinicaoCampo &d = dm.Definir(QString::fromLatin1(c.Nome));
        d.Rotulo = QString::fromUtf8(c.Rotulo);
        if (c.Dica)
            d.Dica = QString::fromUtf8(c.Dica);
    }
    for (const char *requerido : {"CODIGOCFGBEM", "CODIGOEMPRESA", "CODIGOBEM", "TIPODEPRECIACAO", "TIPOCONFIGURACAO",
                                  "DATAINICIAL"})
        dm.Definir(QString::fromLatin1(requerido)).Requerido = true;
    dm.Definir(QStringLiteral("CODIGOCFGBEM")).Visivel = false;
    dm.Definir(QStringLiteral("CODIGOBEM")).Visivel = false;
    dm.Definir(QStringLiteral("CODIGOEMPRESA")).Visivel = false;
    dm.Definir(QStringLiteral("TIPODEPRECIACAO")).Lista =
        QStringLiteral("Fiscal=1;Linha reta=2;Saldos Crescentes=5;Saldos Decrescentes=3;Unidades produzidas=4");
    TnDefinicaoCampo &tipo = dm.Definir(QStringLiteral("TIPOCONFIGURACAO"));
    tipo.Lista = QStringLiteral("Vida Útil=1;Valor Justo=2");
    tipo.Padrao = 1;
    dm.Definir(QStringLiteral("VALORSOCIETARIO")).FormatoExibicao = QStringLiteral("###,###,##0.00");
    TnDefinicaoCampo &residual = dm.Definir(QStringLiteral("VALORRESIDUAL"));
    residual.FormatoExibicao = QStringLiteral("###,###,##0.00");
    residual.Padrao = 0;
    dm.Definir(QStringLiteral("UNIDADEMEDIDA")).Padrao = QStringLiteral("UN");
    TnDefinicaoCampo &acumulado = dm.Definir(QStringLiteral("ENCARGOACUMULADO"));
    acumulado.FormatoExibicao = QStringLiteral("###,###,##0.00");
    acumulado.Padrao = 0;
    TnDefinicaoCampo &conta = dm.Definir(QStringLiteral("CONTACTBENCARGO"));
    conta.ClasseLookup = QStringLiteral("TLanzaDCPlanoEspec");
    conta.CamposChaveLookup = QStringLiteral("CodigoEmpresa;CONTACTBENCARGO");
}

void GerarAcoes(TnActionList &lista, const TnDM *classe, const TnNotifyAction &onExecute,
                const TnConjuntoModulos &modulos, const QString &categoria, int menuIndex, bool controlaDireito,
                quint32 pai)
{
    for (int modulo : {12, 4}) {
        if (!modulos.contains(modulo))
            continue;
        TnAction *a = lista.NovaAction(classe, onExecute);
        a->Category = categoria;
        a->Caption = QStringLiteral("Configuração Bem");
        a->MenuIndex = menuIndex;
        a->CriarMenu = false;
        a->SetControlaDireito(controlaDireito);
        a->FHash = pai;
    }
}

} // namespace VexaPatCfgBem

TVexaDCPATCFGBEM::TVexaDCPATCFGBEM()
{
    DefAdic().Pacote = QStringLiteral("Pb");
    DefAdic().Manutencao = QStringLiteral("VexaDMPATCFGBEM");
}

void TVexaDCPATCFGBEM::GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                                        const TnConjuntoModulos &modulos) const
{
    TnDMClientDataSet::GerarPrincAction(lista, onExecute, modulos);
    VexaPatCfgBem::GerarAcoes(lista, this, onExecute, modulos, QStringLiteral("01 Cadastros\\00 Consultas"), 10,
                              false, 0);
}

int TVexaDCPATCFGBEM::PegarTipoObjeto() const
{
    return 2;
}

QString TVexaDCPATCFGBEM::ChavePrimaria() const
{
    return QStringLiteral("CODIGOCFGBEM");
}

void TVexaDCPATCFGBEM::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    Tabela = QStringLiteral("PATCFGBEM");
    CommandText = QStringLiteral("select ") + VexaPatCfgBem::Colunas()
                  + QStringLiteral(" from PATCFGBEM t_t ORDER BY t_t.CODIGOCFGBEM");
    Caption = QStringLiteral("Configuração Bem");
    TipoForm = ntfConGrid;
    CadCons = QStringLiteral("VexaDMPATCFGBEM");
    VexaPatCfgBem::DefinirCampos(*this);
}

VEXA_REGISTRAR_CLASSE(TVexaDCPATCFGBEM);
