#include "VexaDCPatGrupo_U.h"

#include "Nutildb.h"
#include "TnClientDataSet.h"
#include "TnDefinicaoCampo.h"
#include "VexaPkPbAcoes.h"

TVexaDCPatGrupo::TVexaDCPatGrupo()
{
    DefAdic().Pacote = QStringLiteral("Pb");
    DefAdic().VerificaSelecao = QStringLiteral("CodigoEmpresa");
    DefAdic().Manutencao = QStringLiteral("VexaDMPatGrupo");
}

void TVexaDCPatGrupo::GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                                       const TnConjuntoModulos &modulos) const
{
    TnDMClientDataSet::GerarPrincAction(lista, onExecute, modulos);
    if (modulos.contains(4) || modulos.contains(12))
        VexaPkPbAcoes::NovaAcaoSemMenu(lista, this, onExecute, QStringLiteral("01 Cadastros\\30 Grupos"),
                                       QStringLiteral("Grupo/Família"));
}

QString TVexaDCPatGrupo::PegarVerificaSelecao() const
{
    return QStringLiteral("CodigoEmpresa");
}

int TVexaDCPatGrupo::PegarTipoObjeto() const
{
    return 2;
}

QString TVexaDCPatGrupo::ChavePrimaria() const
{
    return QStringLiteral("CODIGOEMPRESA;CODIGOGRUPO");
}

void TVexaDCPatGrupo::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    Tabela = QStringLiteral("PATGRUPO");
    // The concatenation in the engine's own operator; no order clause.
    CommandText = QStringLiteral("select CODIGOEMPRESA, CODIGOGRUPO, TIPO, cast( ")
                  + Nutildb::ConcatenarSQL({QStringLiteral("CLASSIFICACAO"), QStringLiteral("' '"),
                                            QStringLiteral("case TIPO WHEN 1 then ' ' WHEN 2 then '.' end "),
                                            QStringLiteral("' '"), QStringLiteral("DESCRICAO")})
                  + QStringLiteral(" as varchar(85)) as DESCRICAO, CLASSIFICACAO from PATGRUPO ");
    Caption = QStringLiteral("Grupo/Família");
    CadCons = QStringLiteral("VexaDMPatGrupo");
    TipoForm = ntfConGrid;
    Definir(QStringLiteral("CODIGOEMPRESA")).Requerido = true;
    auto &codigo = Definir(QStringLiteral("CODIGOGRUPO"));
    codigo.Requerido = true;
    codigo.Rotulo = QStringLiteral("Código do Grupo/Família");
    VexaPkPbAcoes::ConfigurarColunasPlano(*this, QStringLiteral("DESCRICAO"), QStringLiteral("TIPO"),
                                          QStringLiteral("CLASSIFICACAO"));
}

void TVexaDCPatGrupo::AntesConfigurar(QObject *form)
{
    TnDMClientDataSet::AntesConfigurar(form);
    VexaPkPbAcoes::ConfigurarColunasPlano(*this, QStringLiteral("DESCRICAO"), QStringLiteral("TIPO"),
                                          QStringLiteral("CLASSIFICACAO"));
}

void TVexaDCPatGrupo::SincroCopiarDados(TnClientDataSet *origem)
{
    TnDMClientDataSet::SincroCopiarDados(origem);
    VexaPkPbAcoes::CopiarDescricaoPlano(*this, origem, QStringLiteral("DESCRICAO"), QStringLiteral("TIPO"),
                                        QStringLiteral("CLASSIFICACAO"));
}

void TVexaDCPatGrupo::SincroDeletar(const QString &camposChave, const QVariantList &valores)
{
    TnDMClientDataSet::SincroDeletar(camposChave, valores);
}

VEXA_REGISTRAR_CLASSE(TVexaDCPatGrupo);
