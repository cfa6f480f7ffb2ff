#pragma once
// Inner parts of TnClientDataSet shared by its source files (not for other users).

#include "TnClientDataSet.h"

#include <QVariant>
#include <map>
#include <memory>
#include <vector>

class TnFiltroCDS;

// True when a non-null value is already what TnField::ConverterValor would give.
bool NaFormaArmazenada(TnFieldType tipo, int size, const QVariant &v);

struct TnRegistro {
    qint64 Id = 0;
    QVariantList Valores;
    QVariantList Antigos;   // the stored values of a modified row; empty otherwise
    TnUpdateStatus Status = usUnmodified;
};

// The rows, shared by a dataset and its cursor clones.
struct TnDadosCDS {
    std::vector<TnFieldDef> Colunas;
    std::vector<std::unique_ptr<TnRegistro>> Linhas;     // natural order
    std::vector<std::unique_ptr<TnRegistro>> Apagados;   // logged deletions
    qint64 ProximoId = 1;
    quint64 VersaoEstrutura = 1;  // rows added, removed or reordered
    quint64 VersaoValores = 1;    // any value changed
    bool LogChanges = true;
    // Where the last confirmed change stood in Linhas: changes are confirmed in
    // row order, so the next one is looked for from there.
    size_t DicaConfirmacao = 0;
    struct Marca {
        std::vector<TnRegistro> Linhas, Apagados;
    };
    std::map<int, Marca> Marcas;
    int ProximaMarca = 1;

    void MudouEstrutura() { ++VersaoEstrutura; ++VersaoValores; }
    // A copy of the rows, nested rows included.
    std::shared_ptr<TnDadosCDS> Copia() const;
    // Nested rows held by the rows are replaced by copies of their own.
    void SepararAninhados();
    void SepararAninhados(TnRegistro &r) const;
    void MudouValores() { ++VersaoValores; }
    int ColunaPorNome(const QString &nome) const;
};

// One key part of an index.
struct TnParteIndice {
    int Coluna = -1;
    bool Descendente = false;
    bool SemCaixa = false;
};

struct TnIndexDef {
    QString Nome;
    QString Campos;
    int Opcoes = ixNenhum;
    QString CamposDescendentes;
};

struct TnClientDataSet::Privado {
    std::vector<std::unique_ptr<TnField>> Campos;
    TnFieldDefs Defs;
    std::shared_ptr<TnDadosCDS> Dados;
    TnDataSetState Estado = dsInactive;
    TnDataSetState EstadoAntesCalc = dsInactive;
    bool Modificado = false;
    QVariantList Buffer;          // the row being edited or inserted
    bool Anexando = false;
    qint64 IdInsercao = 0;        // Insert puts the new row before this one
    int ControlesDesabilitados = 0;
    bool LogInicial = true;

    // Visible rows in order.
    mutable std::vector<TnRegistro *> Vista;
    mutable quint64 VersaoEstruturaVista = 0;
    mutable quint64 VersaoValoresVista = 0;
    mutable int Pos = -1;
    mutable qint64 IdAtual = 0;
    mutable bool FEof = true;
    mutable bool FBof = true;

    // Calculated and lookup fields of the current row.
    int NumCalc = 0;
    mutable QVariantList Calc;
    mutable qint64 CalcId = -1;
    mutable quint64 CalcVersao = 0;
    mutable bool CalcValido = false;

    // A row read in place of the current one (filter evaluation).
    mutable const TnRegistro *RegistroTemp = nullptr;

    // Order, filter, range, master link.
    QString IndexFieldNames;
    QString IndexName;
    std::vector<TnIndexDef> IndexDefs;
    std::vector<TnParteIndice> Indice;
    QString FiltroTexto;
    bool Filtrado = false;
    std::shared_ptr<TnFiltroCDS> Filtro;
    bool TemFaixa = false;
    QVariantList FaixaInicio, FaixaFim;
    TnClientDataSet *Mestre = nullptr;
    QString CamposMestre;
    // Nested link: the master's ftDataSet field, and the rows shown while the
    // master has no current row.
    TnField *CampoAninhado = nullptr;
    std::shared_ptr<TnDadosCDS> DadosSemMestre;
    mutable QVariantList ChaveMestreVista;

    bool DependeDeValores() const
    {
        return !Indice.empty() || (Filtrado && (Filtro || OnFiltro)) || TemFaixa || Mestre;
    }
    bool OnFiltro = false;
};

// How a nested dataset field's rows are held in a master row's value.
using TnDadosAninhados = std::shared_ptr<TnDadosCDS>;
