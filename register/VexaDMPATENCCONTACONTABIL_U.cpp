#include "VexaDMPATENCCONTACONTABIL_U.h"

#include "TnClientDataSet.h"
#include "TnDefinicaoCampo.h"
#include "VexaPkPbAcoes.h"

void TVexaDMPATENCCONTACONTABIL::GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                                                  const TnConjuntoModulos &modulos) const
{
    TnDMClientDataSet::GerarPrincAction(lista, onExecute, modulos);
    if (modulos.contains(12))
        VexaPkPbAcoes::NovaAcaoSemMenu(lista, this, onExecute, QStringLiteral("30 Movimentação"),
                                       QStringLiteral("Encargo por Conta Contabil"), 10);
}

int TVexaDMPATENCCONTACONTABIL::PegarTipoObjeto() const
{
    return 2;
}

QString TVexaDMPATENCCONTACONTABIL::ChavePrimaria() const
{
    return QStringLiteral("CODIGOENCCONTACONTABIL");
}

void TVexaDMPATENCCONTACONTABIL::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    Tabela = QStringLiteral("PATENCCONTACONTABIL");
    CommandText = QStringLiteral(
        "select t_t.CODIGOENCCONTACONTABIL, t_t.CODIGOBEM, t_t.CODIGOEMPRESA, t_t.CODIGOESTAB, t_t.CONTACTB, "
        "t_t.CODIGOCENTROCUSTO, t_t.CODIGOLOCALFISICO, t_t.DATAINICIAL, t_t.DATAFINAL, t_t.VALOR, t_t.TIPOENCARGO, "
        "t_t.TIPODEPRECIACAO, t_t.TIPOCONFIGURACAO from PATENCCONTACONTABIL t_t");
    Caption = QStringLiteral("Encargo por Conta Contabil");
    TipoForm = ntfConGrid;
    PodeAlterarChave = false;
    nClientDataSet()->SetIndexFieldNames(QStringLiteral("CODIGOENCCONTACONTABIL"));
    auto definir = [this](const char *campo, const char *rotulo, bool requerido) -> TnDefinicaoCampo & {
        TnDefinicaoCampo &d = Definir(QString::fromLatin1(campo));
        if (rotulo)
            d.Rotulo = QString::fromUtf8(rotulo);
        d.Requerido = requerido;
        return d;
    };
    definir("CODIGOENCCONTACONTABIL", "Código Encargo", true);
    definir("CODIGOBEM", "Chave do Lançamento", true);
    definir("CODIGOEMPRESA", nullptr, true);
    definir("CODIGOESTAB", nullptr, true);
    definir("CONTACTB", nullptr, true).CamposChaveLookup = QStringLiteral("CODIGOEMPRESA;CONTACTB");
    definir("CODIGOCENTROCUSTO", "Centro de Custo", false);
    definir("CODIGOLOCALFISICO", nullptr, false);
    definir("DATAINICIAL", "Data Inicial", true);
    definir("DATAFINAL", "Data Final", true);
    auto &valor = definir("VALOR", "Valor Encargo", true);
    valor.FormatoExibicao = QStringLiteral("###,###,##0.00");
    valor.Padrao = 0.0;
    definir("TIPOENCARGO", "Tipo do Encargo", true).Lista = QStringLiteral(
        "Encargo do Mês=1;Baixa por Perda=2;Baixa por Venda=3;Baixa por Devolução=7;Baixa por Tranferência=4;"
        "Saldo de Tranferência=5;Saldo Anterior=6");
    definir("TIPODEPRECIACAO", "Forma de Depreciação", true).Lista =
        QStringLiteral("Fiscal=1;Linha reta=2;Saldos Crescentes=5;Saldos Decrescentes=3;Unidades produzidas=4");
    auto &tipoConfiguracao = definir("TIPOCONFIGURACAO", "Tipo da Configuração", true);
    tipoConfiguracao.Padrao = 1;
    tipoConfiguracao.Lista = QStringLiteral("Vida Útil=1;Valor Justo=2");
}

VEXA_REGISTRAR_CLASSE(TVexaDMPATENCCONTACONTABIL);
