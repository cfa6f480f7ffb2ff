#pragma once
// A transaction bracket for C++ callers: opened by the constructor, rolled back
// by the destructor unless Commit was called (a Commit that fails has rolled
// the bracket back already). RollBack after Commit does nothing.
//
//   TnTransacao t;            // StartTransaction on nDMConexao()
//   ... writes ...
//   t.Commit();

class TnDMConexao;

class TnTransacao {
public:
    explicit TnTransacao(TnDMConexao *conexao = nullptr, bool somenteLeitura = false);
    TnTransacao(const TnTransacao &) = delete;
    TnTransacao &operator=(const TnTransacao &) = delete;
    ~TnTransacao();

    void Commit();
    void RollBack();

private:
    TnDMConexao *FConexao;
    bool FAberta = true;
};
